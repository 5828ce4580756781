#include "interfaz/aplicacion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "interfaz/kit_qt.h"
#include "interfaz/menu_basico.h"
#include "modelo/idioma.h"

#ifndef QUILVAR_DATOS
#define QUILVAR_DATOS ""
#endif

namespace quilvar {

std::vector<std::filesystem::path> carpetas_datos() {
    std::vector<std::filesystem::path> carpetas;
    // Beside an unpacked or installed executable first, then where the install rules put them.
    if (QCoreApplication::instance()) {
        const std::filesystem::path junto = QCoreApplication::applicationDirPath().toStdString();
        carpetas.push_back(junto / ".." / "share" / "quilvar");
    }
    if (const std::string datos = QUILVAR_DATOS; !datos.empty()) carpetas.emplace_back(datos);
    return carpetas;
}

std::filesystem::path ejemplo_por_defecto(const std::string& relativo) {
    std::error_code error;
    if (std::filesystem::exists(relativo, error)) return relativo;
    for (const auto& carpeta : carpetas_datos()) {
        const auto ruta = carpeta / relativo;
        if (std::filesystem::exists(ruta, error)) return ruta.lexically_normal();
    }
    return relativo;
}

int abrir_ventana(int argc, char** argv, const std::vector<std::string>& argumentos) {
    QApplication aplicacion(argc, argv);
    std::string captura;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == "--screenshot" && i + 1 < argumentos.size()) captura = argumentos[++i];
    }

    opciones_idioma opciones_textos;
    for (const auto& carpeta : carpetas_datos()) {
        opciones_textos.carpetas_alternativas.push_back(carpeta / "lenguaje");
    }
    opciones_textos.informe = [](const std::string& mensaje) {
        QMessageBox::information(nullptr, QString::fromLatin1(myapp::titulo), a_qstring(mensaje));
    };
    idioma::preparar_global(std::move(opciones_textos));

    opciones_ventana opciones;
    opciones.programa = ejemplo_por_defecto("ejemplos/programa.pl").string();
    opciones.objetivo = ejemplo_por_defecto("ejemplos/objetivo.pl").string();
    std::unique_ptr<myapp> ventana;
    try {
        ventana = std::make_unique<myapp>(std::move(opciones));
    } catch (const error_arranque& e) {
        if (*e.what()) std::cerr << e.what() << '\n';
        return 1;
    }
    // Maximized rather than full screen: the title bar stays, as the frame's own state had it.
    ventana->showMaximized();
    if (!captura.empty()) {
        QTimer::singleShot(800, ventana.get(), [&ventana, captura] {
            const bool ok = ventana->grab().save(QString::fromStdString(captura));
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return QApplication::exec();
}

}  // namespace quilvar
