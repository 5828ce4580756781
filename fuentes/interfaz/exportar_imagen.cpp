/*
 * Writes the canvas as eps, svg, png or pdf, chosen by the path's lowercased extension. EPS text
 * comes from postscript_lienzo. For the other formats, bytes_imagen has pintar_escena paint into
 * an in-memory buffer. Either result is then handed to escribir_fichero_seguro.
 */
#include "interfaz/exportar_imagen.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "exportacion/escritura_segura.h"
#include "interfaz/exportar_eps.h"

namespace quilvar {

namespace {

// Lowercased extension without its dot: "a/b.PNG" gives "png", and a name without an extension
// gives "".
std::string extension(const std::string& ruta) {
    std::string e = std::filesystem::path(ruta).extension().string();
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e.empty() ? e : e.substr(1);
}

// Paints the scene's drawing at 1:1 into a device the size of `zona`, on the white ground the
// window shows only where the format has no ground of its own.
void pintar_escena(QGraphicsScene& escena, QPaintDevice& dispositivo, const QRectF& zona,
                   bool fondo) {
    // The previous brush is put back only after the painter has ended, so the render never sees
    // it.
    const QBrush previo = escena.backgroundBrush();
    if (!fondo) escena.setBackgroundBrush(Qt::NoBrush);
    QPainter pintor(&dispositivo);
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    escena.render(&pintor, QRectF(0, 0, zona.width(), zona.height()), zona, Qt::IgnoreAspectRatio);
    pintor.end();
    escena.setBackgroundBrush(previo);
}

QByteArray bytes_imagen(QGraphicsScene& escena, const std::string& formato) {
    const QRectF zona = limites_lienzo(escena);
    const QSize tamano(std::max(1, static_cast<int>(std::ceil(zona.width()))),
                       std::max(1, static_cast<int>(std::ceil(zona.height()))));
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    if (formato == "png") {
        // A wide tree is millions of pixels across; a picture that size would take all memory.
        constexpr double maximo_pixeles = 200e6;
        // The product is taken in double so that a huge width times height cannot overflow int;
        // 20000 x 12000 is 240 million pixels and is refused.
        if (double(tamano.width()) * tamano.height() > maximo_pixeles) {
            throw std::runtime_error(
                "the drawing is too large for a PNG picture (" + std::to_string(tamano.width()) +
                " x " + std::to_string(tamano.height()) + " pixels); export it as eps, svg or pdf");
        }
        QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
        // The image is filled white first because the scene's own ground is removed while
        // painting.
        imagen.fill(Qt::white);
        pintar_escena(escena, imagen, zona, false);
        // A null image means its pixels could not be allocated.
        if (imagen.isNull()) throw std::runtime_error("not enough memory for the PNG picture");
        if (!imagen.save(&buffer, "PNG")) throw std::runtime_error("cannot encode the PNG picture");
    } else if (formato == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(tamano);
        svg.setViewBox(QRect(QPoint(0, 0), tamano));
        svg.setTitle(QStringLiteral("Quilvar"));
        pintar_escena(escena, svg, zona, false);
    } else {
        // Any format other than png and svg lands here; exportar_lienzo lets only pdf through.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Quilvar 3.2"));
        // At 72 dots per inch one device unit is one point, so the page size in points equals the
        // canvas size in pixels.
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // One canvas pixel to one point, the page the drawing's size, as the EPS has it.
        pdf.setPageSize(
            QPageSize(QSizeF(tamano), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pintar_escena(escena, pdf, zona, false);
    }
    buffer.close();
    return datos;
}

}  // namespace

std::string nombre_exportacion(const std::string& programa) {
    std::filesystem::path p(programa);
    // A path with no file name, such as "dir/", or one ending in . or .., gets ".eps" appended, so
    // "dir/" becomes "dir/.eps".
    if (p.filename().empty() || p.filename() == "." || p.filename() == "..")
        return programa + ".eps";
    // "dir/prog.pl" becomes "dir/prog.eps"; "prog" becomes "prog.eps".
    p.replace_extension("eps");
    return p.string();
}

bool formato_exportable(const std::string& ruta) {
    const std::string e = extension(ruta);
    return e == "eps" || e == "svg" || e == "png" || e == "pdf";
}

void exportar_lienzo(QGraphicsScene& escena, const std::string& ruta) {
    const std::string formato = extension(ruta);
    // An unknown extension fails before anything is rendered: "x.jpg" gives "cannot export to .jpg
    // files: x.jpg".
    if (!formato_exportable(ruta)) {
        throw std::runtime_error("cannot export to ." + formato + " files: " + ruta);
    }
    if (formato == "eps") {
        const std::string eps = postscript_lienzo(escena);
        escribir_fichero_seguro(ruta, [&](std::ostream& s) { s << eps; });
        return;
    }
    // The picture is fully encoded in memory before the target is touched, so an encoding error
    // leaves the target as it was.
    const QByteArray datos = bytes_imagen(escena, formato);
    escribir_fichero_seguro(ruta,
                            [&](std::ostream& s) { s.write(datos.constData(), datos.size()); });
}

}  // namespace quilvar
