// The main window `myapp`: owns the records, settings, canvas, drawing zone and build driver,
// starts up on the default files, and turns menus and keys into calls on them.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "modelo/ejecucion.h"
#include "modelo/informacion_arbol.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_programa.h"
#include "modelo/informacion_visualizacion.h"
#include "modelo/recorrido.h"

class QKeyEvent;
class QLabel;
class QProgressDialog;

namespace quilvar {

class idioma;
class lienzo;
class zona_dibujo;

struct opciones_ventana {
    std::filesystem::path fichero_ajustes = "sld.ini";
    std::string programa = "ejemplos/programa.pl";
    std::string objetivo = "ejemplos/objetivo.pl";
    const idioma* textos = nullptr;  // nullptr: the global table, made at the menu bar
    // Overrides for the build driver (the engine, the message box); the window fills what is
    // left empty.
    servicios_ejecucion servicios;
    // Milliseconds a build runs before its progress dialog shows.
    int espera_progreso_ms = 500;
    // What prints a PostScript file away from Windows; its words, then the file's name.
    std::string orden_impresion = "lpr";
};

// Start-up did not complete: a malformed sld.ini (the text says what) or a failed first build
// (its message has already been shown; the text is empty).
struct error_arranque : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class myapp : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* titulo = "Quilvar 3.2 (Consola)";

    explicit myapp(opciones_ventana opciones = {});
    ~myapp() override;

    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    informacion_general infoG;
    informacion_construccion infoC;
    informacion_visualizacion infoV;
    informacion_colores infoCol;

    [[nodiscard]] ejecucion& ejec() { return *m_ejec; }
    [[nodiscard]] lienzo& lienzoArbol() { return *m_lienzo; }
    [[nodiscard]] zona_dibujo& zd() { return *m_zd; }
    [[nodiscard]] bool activacion() const { return m_activacion; }
    void activacion(bool valor) { m_activacion = valor; }

    void estado();
    [[nodiscard]] QString texto_estado() const;
    void detalles();
    void visualizacion();
    void construccion();
    void ayuda_teclas();
    void acerca_de();
    void restaurar_menu();
    void consultar();
    void guardar();
    void editar();
    void editar_programa();
    void editar_objetivo();
    void imprimir();
    void exportar();
    // Writes the canvas to the file in the format its extension names; false after reporting
    // why it could not.
    bool exportar2(const std::string& fichero);

    // One key press on the canvas, as the key-binding table reads it.
    void atajo_teclado(QKeyEvent* evento);

private:
    [[nodiscard]] const idioma& textos() const;
    [[nodiscard]] QString texto(const char* clave) const;
    void rellenar_barra_menu();
    bool reconstruir();
    bool reordenar();
    bool progreso(std::size_t nodos);
    void cursor(bool ocupado);
    void editar_externo(const std::string& fichero);
    void informar(const std::string& mensaje);

    opciones_ventana m_opciones;
    std::unique_ptr<ejecucion> m_ejec;
    lienzo* m_lienzo = nullptr;  // a child widget, owned by the window
    std::unique_ptr<zona_dibujo> m_zd;
    bool m_activacion = false;
    QLabel* m_estado = nullptr;
    // The build's progress dialog, shown once a build has run longer than the wait.
    QProgressDialog* m_progreso = nullptr;
    qint64 m_inicio_construccion = 0;
    qint64 m_ultimo_refresco = 0;
};

}  // namespace quilvar
