// The display dialog `visualizacion` and the build dialog `construccion`: each made anew from
// the current settings, modal to the main window; their buttons write the choices back and
// redraw or rebuild.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QSlider;
class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace quilvar {

class ejecucion;
class idioma;
class zona_dibujo;
struct informacion_construccion;
struct informacion_visualizacion;

// A push button added to a row of a dialog; it never takes RETURN for itself.
QPushButton* boton(QDialog& dialogo, QBoxLayout& fila, const QString& texto, const char* nombre);

// A slider with its value beside it.
QSlider* anadir_deslizador(QDialog& dialogo, QVBoxLayout& capa, const QString& etiqueta,
                           const char* nombre, int minimo, int maximo, int valor);

// Single-choice items (value, shown text); exactly one is marked: `marcado`.
QButtonGroup* anadir_opciones(QDialog& dialogo, QVBoxLayout& capa, const QString& etiqueta,
                              const char* nombre,
                              const std::vector<std::pair<std::string, QString>>& opciones,
                              const std::string& marcado);

// The value of the marked item.
[[nodiscard]] std::string opcion_marcada(const QButtonGroup& grupo);

class visualizacion : public QDialog {
    Q_OBJECT
public:
    visualizacion(QWidget* ventana, informacion_visualizacion& infoV, ejecucion& ejec,
                  zona_dibujo& zd, const idioma& textos);

    // The choices into the settings, in the order the settings expect them.
    void guardar();

private:
    informacion_visualizacion& infoV;
    QSlider* m_deslizadores[5] = {};
    QButtonGroup* m_etiqueta = nullptr;
    QButtonGroup* m_objetivo = nullptr;
    QButtonGroup* m_alineacion = nullptr;
};

class construccion : public QDialog {
    Q_OBJECT
public:
    // `tras_construir` runs after a successful rebuild and redraw (the status line).
    construccion(QWidget* ventana, informacion_construccion& infoC, ejecucion& ejec,
                 zona_dibujo& zd, const idioma& textos, std::function<void()> tras_construir);

    void guardar();

private:
    informacion_construccion& infoC;
    QSlider* m_nivel = nullptr;
    QButtonGroup* m_ciclos = nullptr;
    QButtonGroup* m_seleccion = nullptr;
    QButtonGroup* m_busqueda = nullptr;
};

}  // namespace quilvar
