/*
 * Prints the canvas in one of two ways: through the toolkit's print dialog as a grid of pages, or
 * as PostScript handed to an external command. piezas_impresion cuts the scene bounds into pieces,
 * imprimir4 computes each piece's viewport and window on the sheet, and imprimir2 paints one piece
 * per page. numero_de_paginas asks for the grid size and calls imprimir2.
 */
#include "interfaz/impresion.h"

#include <QDir>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "interfaz/editor_externo.h"
#include "interfaz/exportar_eps.h"
#include "interfaz/kit_qt.h"
#include "modelo/idioma.h"

namespace quilvar {

std::vector<pieza_impresion> piezas_impresion(const QRectF& caja, int horizontal, int vertical) {
    std::vector<pieza_impresion> piezas;
    // Zero or negative counts give no pieces. Pieces run row by row, left to right: bounds
    // 0,0,300x200 cut 3 x 2 give six 100 x 100 pieces starting at (0,0), (100,0), (200,0), (0,100)
    // and so on.
    if (horizontal < 1 || vertical < 1) return piezas;
    const double ancho = caja.width() / horizontal;
    const double alto = caja.height() / vertical;
    for (int fila = 1; fila <= vertical; ++fila) {
        for (int columna = 1; columna <= horizontal; ++columna) {
            piezas.push_back(
                {(columna - 1) * ancho + caja.x(), (fila - 1) * alto + caja.y(), ancho, alto});
        }
    }
    return piezas;
}

correspondencia_pagina imprimir4(const pieza_impresion& p, const medidas_impresion& m) {
    // wi and hi are the piece's size in screen inches, and mx and my a one-inch margin in printer
    // dots. aw and ah are the inches left inside those margins: a sheet 4960 dots wide at 600 ppp
    // leaves (4960 - 1200) / 600 = 6.27 inches.
    const double wi = p.ancho / m.ppp_pantalla_x;
    const double hi = p.alto / m.ppp_pantalla_y;
    const double mx = m.ppp_impresora_x;
    const double my = m.ppp_impresora_y;
    const double aw = (m.ancho_hoja - 2 * mx) / m.ppp_impresora_x;
    const double ah = (m.alto_hoja - 2 * my) / m.ppp_impresora_y;
    correspondencia_pagina c;
    c.ventana_x = p.x;
    c.ventana_y = p.y;
    // A window one screen inch wide over a viewport one printer inch wide prints at real size; the
    // viewport's size scales that.
    c.ventana_ancho = m.ppp_pantalla_x;
    c.ventana_alto = m.ppp_pantalla_y;
    const auto redondo = [](double v) { return static_cast<int>(std::lround(v)); };
    // A piece that fits prints at real size, centred across the sheet and starting at the top
    // margin.
    if (wi < aw && hi < ah) {
        c.tamano_pantalla = true;
        c.vista_x = redondo(mx + ((aw - wi) / 2) * m.ppp_impresora_x);
        c.vista_y = redondo(my);
        c.vista_ancho = redondo(m.ppp_impresora_x);
        c.vista_alto = redondo(m.ppp_impresora_y);
    } else {
        // An empty piece has nothing to shrink; it keeps the screen's scale.
        const double f = wi > 0 && hi > 0 ? std::min(aw / wi, ah / hi) : 1.0;
        c.vista_x = redondo(mx);
        c.vista_y = redondo(my);
        c.vista_ancho = redondo(f * m.ppp_impresora_x);
        c.vista_alto = redondo(f * m.ppp_impresora_y);
    }
    return c;
}

void imprimir_postscript(const std::string& postscript, const std::string& orden) {
    const auto palabras = partir_palabras(orden);
    // An unclosed quote or a blank command is refused before any file is made.
    if (!palabras || palabras->empty()) throw std::runtime_error("no print command");
    // Made with a name no one else can take beforehand, and removed when this ends, however.
    QTemporaryFile fichero(QDir::tempPath() + QStringLiteral("/quilvar_XXXXXX.ps"));
    if (!fichero.open()) {
        throw std::runtime_error("cannot make a temporary file: " +
                                 fichero.errorString().toStdString());
    }
    // A short write or a failed flush is an error, so part of the file is never sent.
    const qint64 escrito = fichero.write(postscript.data(), static_cast<qint64>(postscript.size()));
    if (escrito != static_cast<qint64>(postscript.size()) || !fichero.flush()) {
        throw std::runtime_error("cannot write " + fichero.fileName().toStdString());
    }
    // The file is closed before the command runs so that all the data is written; it remains until
    // the QTemporaryFile object is destroyed.
    fichero.close();
    QStringList argumentos;
    for (std::size_t i = 1; i < palabras->size(); ++i)
        argumentos << QString::fromStdString((*palabras)[i]);
    // The file name is the command's last argument, and the words go straight to the program with
    // no shell.
    argumentos << fichero.fileName();
    QProcess proceso;
    // Error output is merged with standard output so that it can be quoted in the error.
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(QString::fromStdString(palabras->front()), argumentos);
    // -1 means no time limit, both for starting and for finishing.
    if (!proceso.waitForStarted(-1)) {
        throw std::runtime_error(palabras->front() + ": " + proceso.errorString().toStdString());
    }
    proceso.waitForFinished(-1);
    // A crash or a non-zero status raises an error with the status and any trimmed output.
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        std::string detalle =
            palabras->front() + " ended with status " + std::to_string(proceso.exitCode());
        const QString salida = QString::fromLocal8Bit(proceso.readAll()).trimmed();
        if (!salida.isEmpty()) detalle += ": " + salida.toStdString();
        throw std::runtime_error(detalle);
    }
}

bool imprimir2(QGraphicsScene& escena, QWidget* dueno, int horizontal, int vertical) {
    QPrinter impresora(QPrinter::HighResolution);
    QPrintDialog preparacion(&impresora, dueno);
    // Only a cancelled set-up returns false; a printer the painter cannot open returns true with
    // nothing printed.
    if (preparacion.exec() != QDialog::Accepted) return false;
    QPainter pintor;
    if (!pintor.begin(&impresora)) return true;
    const QRectF caja = limites_lienzo(escena);
    const QScreen* pantalla = dueno ? dueno->screen() : nullptr;
    medidas_impresion m;
    // Without a screen, the screen resolutions keep medidas_impresion's defaults.
    if (pantalla) {
        m.ppp_pantalla_x = pantalla->logicalDotsPerInchX();
        m.ppp_pantalla_y = pantalla->logicalDotsPerInchY();
    }
    m.ancho_hoja = impresora.width();
    m.alto_hoja = impresora.height();
    m.ppp_impresora_x = impresora.logicalDpiX();
    m.ppp_impresora_y = impresora.logicalDpiY();
    const auto piezas = piezas_impresion(caja, horizontal, vertical);
    const QBrush fondo = escena.backgroundBrush();
    escena.setBackgroundBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < piezas.size(); ++i) {
        // Each piece after the first starts a new page.
        if (i > 0) impresora.newPage();
        const pieza_impresion& p = piezas[i];
        const correspondencia_pagina c = imprimir4(p, m);
        pintor.save();
        pintor.setViewport(c.vista_x, c.vista_y, c.vista_ancho, c.vista_alto);
        // The window's origin goes into the world transform: a piece may start between pixels.
        pintor.setWindow(0, 0, static_cast<int>(std::lround(c.ventana_ancho)),
                         static_cast<int>(std::lround(c.ventana_alto)));
        pintor.translate(-c.ventana_x, -c.ventana_y);
        const QRectF zona(p.x, p.y, p.ancho, p.alto);
        // The clip keeps neighbouring parts of the drawing off this page. Source and target are
        // the same rectangle because the transform already maps piece coordinates.
        pintor.setClipRect(zona);
        escena.render(&pintor, zona, zona, Qt::IgnoreAspectRatio);
        pintor.restore();
    }
    // The ground comes back only after every page is rendered.
    escena.setBackgroundBrush(fondo);
    pintor.end();
    return true;
}

numero_de_paginas::numero_de_paginas(QWidget* ventana, QGraphicsScene& escena, const idioma& textos)
    : QDialog(ventana) {
    setObjectName("numero_de_paginas");
    const auto t = [&](const char* clave) { return a_qstring(textos.texto(clave)); };
    setWindowTitle(t("numero_de_paginas"));
    auto* capa = new QVBoxLayout(this);
    auto* formulario = new QFormLayout;
    const auto numero = [&](const char* clave) {
        auto* n = new QSpinBox(this);
        n->setObjectName(clave);
        // 0 is refused: the drawing needs a page at least each way.
        n->setRange(1, 100);
        n->setValue(1);
        formulario->addRow(t(clave), n);
        return n;
    };
    QSpinBox* horizontal = numero("horizontal");
    QSpinBox* vertical = numero("vertical");
    capa->addLayout(formulario);
    auto* fila = new QHBoxLayout;
    auto* aceptar = new QPushButton(t("aceptar"), this);
    aceptar->setObjectName("aceptar");
    auto* cancelar = new QPushButton(t("cancelar"), this);
    cancelar->setObjectName("cancelar");
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    capa->addLayout(fila);
    // The scene is held by reference and must outlive the dialog. The dialog owns the print
    // dialog, and its screen supplies the screen resolution.
    connect(aceptar, &QPushButton::clicked, this, [this, &escena, horizontal, vertical] {
        // A cancelled set-up leaves this dialog open.
        if (imprimir2(escena, this, horizontal->value(), vertical->value())) close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

}  // namespace quilvar
