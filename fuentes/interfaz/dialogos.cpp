/*
 * Provides small widget builders that dialogs share: a push button that never takes RETURN, a
 * labelled slider whose value is shown beside it, a box of exclusive radio buttons, and a reader
 * for the marked one. The display and build dialogs are built from these and hold their settings
 * struct by reference. Stored choice strings outside the known set are shown as a fallback option.
 * guardar copies the widgets back into the struct and maps unknown or empty values to the same
 * fallbacks. The action buttons call guardar first, and only then ask the execution and the
 * drawing area to act on the new settings.
 */
#include "interfaz/dialogos.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "interfaz/kit_qt.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_visualizacion.h"

namespace quilvar {

namespace {

// The localized text for a key, as a QString.
QString t(const idioma& textos, const char* clave) { return a_qstring(textos.texto(clave)); }

}  // namespace

// The button is parented to the dialog, which owns it; the layout only places it. With autoDefault
// off, giving it focus does not make RETURN press it.
QPushButton* boton(QDialog& dialogo, QBoxLayout& fila, const QString& texto, const char* nombre) {
    auto* b = new QPushButton(texto, &dialogo);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    fila.addWidget(b);
    return b;
}

// The number label reads the slider after setRange and setValue, so a valor outside the range is
// shown clamped. For example, 300 with a range of 1 to 200 shows 200.
QSlider* anadir_deslizador(QDialog& dialogo, QVBoxLayout& capa, const QString& etiqueta,
                           const char* nombre, int minimo, int maximo, int valor) {
    auto* fila = new QHBoxLayout;
    auto* rotulo = new QLabel(etiqueta, &dialogo);
    rotulo->setMinimumWidth(320);
    auto* deslizador = new QSlider(Qt::Horizontal, &dialogo);
    deslizador->setObjectName(nombre);
    deslizador->setRange(minimo, maximo);
    deslizador->setValue(valor);
    deslizador->setMinimumWidth(200);
    auto* cifra = new QLabel(QString::number(deslizador->value()), &dialogo);
    cifra->setMinimumWidth(30);
    // The label is the connection's context, so the connection ends when the label is destroyed.
    // setNum keeps the shown number in step with every change.
    QObject::connect(deslizador, &QSlider::valueChanged, cifra,
                     [cifra](int v) { cifra->setNum(v); });
    fila->addWidget(rotulo);
    fila->addWidget(cifra);
    fila->addWidget(deslizador, 1);
    capa.addLayout(fila);
    return deslizador;
}

// Each radio button's objectName is its value, and opcion_marcada reads that name back. The box
// and the group both carry nombre.
QButtonGroup* anadir_opciones(QDialog& dialogo, QVBoxLayout& capa, const QString& etiqueta,
                              const char* nombre,
                              const std::vector<std::pair<std::string, QString>>& opciones,
                              const std::string& marcado) {
    auto* caja = new QGroupBox(etiqueta, &dialogo);
    caja->setObjectName(nombre);
    auto* fila = new QHBoxLayout(caja);
    auto* grupo = new QButtonGroup(caja);
    grupo->setObjectName(nombre);
    grupo->setExclusive(true);
    for (const auto& [valor, texto] : opciones) {
        auto* opcion = new QRadioButton(texto, caja);
        opcion->setObjectName(QString::fromStdString(valor));
        // Only an option whose value equals marcado starts checked. If none matches, no button is
        // checked, and opcion_marcada returns an empty string until the user picks one.
        opcion->setChecked(valor == marcado);
        grupo->addButton(opcion);
        fila->addWidget(opcion);
    }
    // The stretch after the buttons keeps them packed to the left of the box.
    fila->addStretch(1);
    capa.addWidget(caja);
    return grupo;
}

// Gives an empty string when no button is checked. Callers map that to their fallback value.
std::string opcion_marcada(const QButtonGroup& grupo) {
    const QAbstractButton* b = grupo.checkedButton();
    return b ? b->objectName().toStdString() : std::string();
}

visualizacion::visualizacion(QWidget* ventana, informacion_visualizacion& visual, ejecucion& ejec,
                             zona_dibujo& zd, const idioma& textos)
    : QDialog(ventana), infoV(visual) {
    setObjectName("visualizacion");
    setWindowTitle(t(textos, "visualizacion"));
    auto* capa = new QVBoxLayout(this);
    using V = informacion_visualizacion;
    // The slider indexes are fixed: 0 horizontal factor, 1 vertical step, 2 horizontal shift, 3
    // vertical shift, 4 font size. guardar reads them back by the same indexes.
    m_deslizadores[0] = anadir_deslizador(*this, *capa, t(textos, "factor_horizontal"), "factor_horizontal",
                                          V::factor_horizontal_minimo, V::factor_horizontal_maximo,
                                          infoV.factor_horizontal);
    m_deslizadores[1] = anadir_deslizador(*this, *capa, t(textos, "salto_vertical"), "salto_vertical",
                                          V::salto_vertical_minimo, V::salto_vertical_maximo,
                                          infoV.salto_vertical);
    m_deslizadores[2] = anadir_deslizador(
        *this, *capa, t(textos, "desplazamiento_horizontal"), "desplazamiento_horizontal",
        V::desplazamiento_horizontal_minimo, V::desplazamiento_horizontal_maximo,
        infoV.desplazamiento_horizontal);
    m_deslizadores[3] = anadir_deslizador(
        *this, *capa, t(textos, "desplazamiento_vertical"), "desplazamiento_vertical",
        V::desplazamiento_vertical_minimo, V::desplazamiento_vertical_maximo,
        infoV.desplazamiento_vertical);
    m_deslizadores[4] = anadir_deslizador(*this, *capa, t(textos, "tamano_fuente"), "fuente",
                                          V::fuente_minimo, V::fuente_maximo, infoV.fuente);
    // Any stored arc-label setting other than umg or numclausula is shown as ambos, so one option
    // is always marked.
    const std::string etiqueta = infoV.etiqueta_arcos == "umg" || infoV.etiqueta_arcos == "numclausula"
                                     ? infoV.etiqueta_arcos
                                     : "ambos";
    m_etiqueta = anadir_opciones(*this, *capa, t(textos, "etiqueta_de_arcos"), "etiqueta_arcos",
                                 {{"umg", t(textos, "umg")},
                                  {"numclausula", t(textos, "numero_clausula")},
                                  {"ambos", t(textos, "ambos")}},
                                 etiqueta);
    // Any value but completo is shown as seleccionado, and any alignment value but si is shown as
    // no.
    m_objetivo = anadir_opciones(
        *this, *capa, t(textos, "objetivo_mostrado"), "objetivo_mostrado",
        {{"completo", t(textos, "completo")}, {"seleccionado", t(textos, "seleccionado")}},
        infoV.objetivo_mostrado == "completo" ? "completo" : "seleccionado");
    m_alineacion = anadir_opciones(*this, *capa, t(textos, "alineacion_objetivos"),
                                   "alineacion_objetivos",
                                   {{"si", t(textos, "si")}, {"no", t(textos, "no")}},
                                   infoV.alineacion_objetivos == "si" ? "si" : "no");
    auto* fila = new QHBoxLayout;
    QPushButton* aceptar = boton(*this, *fila, t(textos, "aceptar"), "aceptar");
    QPushButton* cancelar = boton(*this, *fila, t(textos, "cancelar"), "cancelar");
    capa->addLayout(fila);
    // The order matters. The settings are written first, then parametrizar is called on the
    // execution, then hasta_indice on the drawing area, and the dialog closes last.
    connect(aceptar, &QPushButton::clicked, this, [this, &ejec, &zd] {
        guardar();
        ejec.parametrizar();
        zd.hasta_indice();
        close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

// Each choice is normalized to a known value. For example, an empty result from an unchecked group
// becomes ambos, seleccionado or no.
void visualizacion::guardar() {
    const std::string etiqueta = opcion_marcada(*m_etiqueta);
    infoV.etiqueta_arcos = etiqueta == "umg" || etiqueta == "numclausula" ? etiqueta : "ambos";
    infoV.objetivo_mostrado = opcion_marcada(*m_objetivo) == "completo" ? "completo" : "seleccionado";
    infoV.alineacion_objetivos = opcion_marcada(*m_alineacion) == "si" ? "si" : "no";
    infoV.factor_horizontal = m_deslizadores[0]->value();
    infoV.salto_vertical = m_deslizadores[1]->value();
    infoV.desplazamiento_horizontal = m_deslizadores[2]->value();
    infoV.desplazamiento_vertical = m_deslizadores[3]->value();
    infoV.fuente = m_deslizadores[4]->value();
}

construccion::construccion(QWidget* ventana, informacion_construccion& construc, ejecucion& ejec,
                           zona_dibujo& zd, const idioma& textos,
                           std::function<void()> tras_construir)
    : QDialog(ventana), infoC(construc) {
    setObjectName("construccion");
    setWindowTitle(t(textos, "construccion_del_arbol"));
    auto* capa = new QVBoxLayout(this);
    m_nivel = anadir_deslizador(*this, *capa, t(textos, "nivel"), "nivel",
                                informacion_construccion::nivel_minimo,
                                informacion_construccion::nivel_maximo, infoC.nivel);
    m_ciclos = anadir_opciones(*this, *capa, t(textos, "deteccion_de_ciclos"), "deteccion_ciclos",
                               {{"si", t(textos, "si")}, {"no", t(textos, "no")}},
                               infoC.deteccion_ciclos == "si" ? "si" : "no");
    // Keeps v when it names one of the two rules, otherwise gives indeterminada. For example,
    // regla("abajo", "izquierda", "derecha") gives indeterminada.
    const auto regla = [](const std::string& v, const char* a, const char* b) {
        return v == a || v == b ? v : std::string("indeterminada");
    };
    m_seleccion = anadir_opciones(*this, *capa, t(textos, "regla_de_seleccion"), "regla_seleccion",
                                  {{"izquierda", t(textos, "izquierda")},
                                   {"derecha", t(textos, "derecha")},
                                   {"indeterminada", t(textos, "indeterminada")}},
                                  regla(infoC.regla_seleccion, "izquierda", "derecha"));
    m_busqueda = anadir_opciones(*this, *capa, t(textos, "regla_de_busqueda"), "regla_busqueda",
                                 {{"arriba", t(textos, "arriba")},
                                  {"abajo", t(textos, "abajo")},
                                  {"indeterminada", t(textos, "indeterminada")}},
                                 regla(infoC.regla_busqueda, "arriba", "abajo"));
    auto* fila = new QHBoxLayout;
    QPushButton* completar = boton(*this, *fila, t(textos, "completar"), "completar");
    QPushButton* iniciar = boton(*this, *fila, t(textos, "iniciar"), "iniciar");
    QPushButton* cancelar = boton(*this, *fila, t(textos, "cancelar"), "cancelar");
    capa->addLayout(fila);
    // A failed build leaves the dialog open with the values just stored.
    connect(completar, &QPushButton::clicked, this, [this, &ejec, &zd, tras_construir] {
        guardar();
        if (!ejec.construir()) return;
        zd.programa_return();
        if (tras_construir) tras_construir();
        close();
    });
    connect(iniciar, &QPushButton::clicked, this, [this, &ejec, &zd, tras_construir] {
        guardar();
        if (!ejec.construir()) return;
        zd.iniciar();
        if (tras_construir) tras_construir();
        close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

// An unchecked group yields an empty string, which is stored as no or indeterminada.
void construccion::guardar() {
    infoC.nivel = m_nivel->value();
    infoC.deteccion_ciclos = opcion_marcada(*m_ciclos) == "si" ? "si" : "no";
    const std::string s = opcion_marcada(*m_seleccion);
    infoC.regla_seleccion = s == "izquierda" || s == "derecha" ? s : "indeterminada";
    const std::string b = opcion_marcada(*m_busqueda);
    infoC.regla_busqueda = b == "arriba" || b == "abajo" ? b : "indeterminada";
}

}  // namespace quilvar
