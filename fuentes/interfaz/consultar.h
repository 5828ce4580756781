// The open dialog `consultar`: choose another program and goal, then build. Also the parts it
// shares with the save dialog: the file browser and the two name fields with their
// "Explorar..." buttons.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace quilvar {

class ejecucion;
class idioma;
class myapp;
class zona_dibujo;
struct informacion_general;

// The one file browser of the run, made at its first use. `preguntar` asks for a file to open or
// to save to (default extension pl) and gives its full path, nothing when cancelled; tests put
// their own answer in its place.
struct navegador_ficheros {
    enum class modo { abrir, guardar };
    std::function<std::optional<QString>(QWidget* dueno, modo m)> preguntar;
    static navegador_ficheros& global();
};

// The program and goal fields beside their two "Explorar..." buttons; `explorar` runs with the
// field whose button was pressed.
struct campos_ficheros {
    QLineEdit* programa = nullptr;
    QLineEdit* objetivo = nullptr;
};
campos_ficheros anadir_campos_ficheros(QDialog& dialogo, QVBoxLayout& capa, const idioma& textos,
                                       const informacion_general& infoG,
                                       const std::function<void(QLineEdit&)>& explorar);

class consultar : public QDialog {
    Q_OBJECT
public:
    consultar(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
              const idioma& textos);

    // Asks the browser for a file to open; the field keeps its text on cancel.
    void cargar(QLineEdit& campo);

private:
    campos_ficheros m_campos;
};

}  // namespace quilvar
