/*
 * Draws the program panel and the search tree onto the canvas's scene and steps through the tree
 * vector. The panel has one text line and one breakpoint circle per clause, plus a legend: two
 * arrows for the search and selection rules and a disc for the build state. Every entry point
 * either rebuilds through limpiar_lienzo and imprimir_programa and then draws nodes up to
 * `indice`, or moves on one node at a time through avanzar. Moving on highlights the node's clause
 * (tracked in `iluminado`), adds the node's drawing to the tree layer and moves the frame box onto
 * it. Double clicks toggle breakpoints, open the goal viewer, or open the unification trace. The
 * trace finds its record through m_dibujados, which holds one entry per layer drawing, at the same
 * index.
 */
#include "interfaz/zona_dibujo.h"

#include <QBrush>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

#include "interfaz/capa_arbol.h"
#include "interfaz/kit_qt.h"
#include "interfaz/lienzo.h"
#include "modelo/idioma.h"
#include "traza/unifica_sf.h"

namespace quilvar {

namespace {

// A program line answers a left double click without modifiers by toggling its breakpoint.
class texto_programa : public QGraphicsSimpleTextItem {
public:
    // The action takes no arguments, so whatever it needs (here the clause number) must be
    // captured when the item is made.
    texto_programa(const QString& texto, std::function<void()> accion)
        : QGraphicsSimpleTextItem(texto), m_accion(std::move(accion)) {}

protected:
    // Accepting the press makes this item the scene's mouse grabber, so the double click that
    // follows is delivered to it and not to items underneath.
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override { evento->accept(); }
    // Right or middle double clicks, or clicks with Shift, Ctrl or Alt held, are ignored here.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton && evento->modifiers() == Qt::NoModifier) {
            m_accion();
        }
    }

private:
    std::function<void()> m_accion;
};

// The legend's lines: an arrow whose heads follow the rules of the build.
class linea_leyenda : public QGraphicsLineItem {
public:
    // `inicio` and `fin` choose whether an arrowhead is drawn at p1 and at p2.
    linea_leyenda(QLineF linea, bool inicio, bool fin)
        : QGraphicsLineItem(linea), m_inicio(inicio), m_fin(fin) {}
    // The line's own rectangle has no width for a vertical line and no height for a horizontal
    // one. The arrowheads stick out past it, so 6 units are added on every side to keep them
    // inside the repainted area.
    [[nodiscard]] QRectF boundingRect() const override {
        return QGraphicsLineItem::boundingRect().adjusted(-6, -6, 6, 6);
    }
    // The item's own pen is ignored; every legend arrow is drawn antialiased, black and 1 unit
    // wide.
    void paint(QPainter* pintor, const QStyleOptionGraphicsItem*, QWidget*) override {
        pintor->setRenderHint(QPainter::Antialiasing, true);
        pintor->setPen(QPen(Qt::black, 1.0));
        pintar_linea_flecha(*pintor, line().p1(), line().p2(), m_inicio, m_fin);
    }
    bool m_inicio;
    bool m_fin;
};

}  // namespace

// The scene takes ownership of the layer and the frame box. The box's z value of 2 keeps it above
// the layer's drawings (z 1), and poner_caja(0, ...) hides it until a stepping command shows it.
zona_dibujo::zona_dibujo(lienzo& lienzo_arbol, recorrido<informacion_arbol>& arbol,
                         recorrido<informacion_programa>& programa,
                         informacion_visualizacion& visualizacion,
                         informacion_construccion& construccion, informacion_general& general,
                         informacion_colores& colores, const idioma* tabla)
    : lienzoArbol(lienzo_arbol),
      recArbol(arbol),
      recProg(programa),
      infoV(visualizacion),
      infoC(construccion),
      infoG(general),
      infoCol(colores),
      m_textos(tabla),
      m_capa(new capa_arbol),
      m_caja(new QGraphicsRectItem(0, 0, 50, 25)) {
    lienzoArbol.escena().addItem(m_capa);
    lienzoArbol.escena().addItem(m_caja);
    m_caja->setZValue(2);
    m_capa->setZValue(1);
    poner_caja(0, "red");
    // Indices come from the layer, but they are checked against its current count because a redraw
    // can empty the layer.
    m_capa->al_doble_clic_nodo = [this](int i) {
        if (i >= 0 && i < m_capa->cantidad()) mostrar_objetivo(m_capa->dibujo(i).texto);
    };
    m_capa->al_doble_clic_etiqueta = [this](int i) {
        // The label index is the drawing's position, which imprimir_informacion keeps equal in the
        // layer and in m_dibujados.
        if (i < 0 || i >= static_cast<int>(m_dibujados.size())) return;
        const auto nodo = m_dibujados[i];
        // Only clause steps explain a unification; built-in and cut steps, and pruned branches,
        // have no clause to show.
        if (!nodo || nodo->clausula == 0 || nodo->tipo_nodo == "corte") return;
        // A clause number with no program record (for example after the program was reloaded)
        // opens nothing.
        const auto clausula = recProg.compartido(static_cast<std::size_t>(nodo->clausula));
        if (clausula) alg_uni_rob(*nodo, *clausula);
    };
}

zona_dibujo::~zona_dibujo() = default;

// With no table given at construction, texts come from the global language table.
const idioma& zona_dibujo::textos() const { return m_textos ? *m_textos : idioma::global(); }

// Metrics are rebuilt only when the configured font size changes. The new font is also passed to
// the tree layer, so nodes are measured and painted with the same font.
const QFontMetricsF& zona_dibujo::medidas() {
    if (!m_medidas || m_tamano_medidas != infoV.fuente) {
        m_tamano_medidas = infoV.fuente;
        m_fuente = fuente_pantalla(infoV.fuente);
        m_medidas.emplace(m_fuente);
        m_capa->poner_fuente(m_fuente);
    }
    return *m_medidas;
}

// A pen of 0 or less hides the box. The pen and colour are still stored, so caja() reports them
// and a later call can reuse the colour.
void zona_dibujo::poner_caja(int pen, const std::string& color) {
    m_caja_pen = pen;
    m_caja_color = color;
    if (pen <= 0) {
        m_caja->setPen(Qt::NoPen);
    } else {
        m_caja->setPen(QPen(color_x11(color), pen));
    }
}

// The rectangle is stored from (0,0) in item coordinates, so the item's position is added to give
// the box in scene coordinates.
zona_dibujo::estado_caja zona_dibujo::caja() const {
    return {m_caja_pen, m_caja_color, m_caja->rect().translated(m_caja->pos())};
}

// Deleting a graphics item also takes it off the scene. The layer and m_dibujados are cleared
// together so their indices stay paired.
void zona_dibujo::limpiar_lienzo() {
    for (auto& l : m_lineas) {
        delete l.texto;
        delete l.circulo;
    }
    m_lineas.clear();
    for (QGraphicsItem* g : m_leyenda) delete g;
    m_leyenda.clear();
    m_capa->limpiar();
    m_dibujados.clear();
}

// A cut node shows "#! N" and a child of the goal "!" shows "! N", whatever the label setting.
// Otherwise etiqueta_arcos picks the clause number, the substitution, or both. For example, clause
// 3 with "{X/a}" gives "3 - {X/a}", but clause 0 with "{}" gives " - ", because both parts are
// blanked.
std::string zona_dibujo::sustitucion(const informacion_arbol& r) const {
    if (r.tipo_nodo == "corte") return "#! " + std::to_string(r.corte);
    if (r.objetivo_padre == "!") return "! " + std::to_string(r.corte);
    const std::string c = r.clausula == 0 ? std::string() : std::to_string(r.clausula);
    const std::string s = r.sustitucion == "{}" ? std::string() : r.sustitucion;
    if (infoV.etiqueta_arcos == "umg") return s;
    if (infoV.etiqueta_arcos == "numclausula") return c;
    return c + " - " + s;
}

// The node box is as wide as its widest text line and as tall as its line count times the line
// spacing, both rounded up, and is centred horizontally on D + x. For example, with h = 20 and y =
// 100, alignment "si" puts the top at 100; otherwise "arriba" puts it at 110 and any other value
// at 90.
void zona_dibujo::imprimir_informacion(const informacion_arbol& r) {
    const QFontMetricsF& m = medidas();
    const double D = infoG.desplazamiento;
    dibujo_nodo d;
    d.texto = a_qstring(infoV.objetivo_mostrado == "completo" ? r.texto_completo
                                                               : r.texto_seleccionado);
    d.color = color_x11(r.color);
    double w = 0.0;
    int lineas = 0;
    for (const QStringView l : QStringView(d.texto).split(u'\n')) {
        w = std::max(w, m.horizontalAdvance(l.toString()));
        ++lineas;
    }
    w = std::ceil(w);
    const double h = std::ceil(lineas * m.lineSpacing());
    const double x = r.coordenada_x;
    const double y = r.coordenada_y;
    double arriba = y;
    if (infoV.alineacion_objetivos != "si") arriba = r.arriba_o_abajo == "arriba" ? y + h / 2 : y - h / 2;
    const double izquierda = D + x - w / 2;
    d.caja_texto = QRectF(izquierda, arriba, w, h);
    // The frame box follows each node drawn, 5 units taller than its text.
    m_caja->setRect(0, 0, w, h + 5);
    m_caja->setPos(izquierda, arriba);

    // The vector's own record is kept only if r is that very object; otherwise a copy of r is
    // stored. Either way, the entry stays usable after the vector is rebuilt.
    std::shared_ptr<informacion_arbol> registro;
    if (r.numero_nodo >= 1) registro = recArbol.compartido(static_cast<std::size_t>(r.numero_nodo));
    if (registro && registro.get() != &r) registro.reset();
    // Only nodes with a parent get an arc label. It is centred on the midpoint between parent and
    // child, shifted half a line the same way as the node box.
    if (const auto& padre = r.referencia_padre) {
        d.etiqueta = a_qstring(sustitucion(r));
        d.color_etiqueta = color_x11(r.clausula == 0 ? infoCol.unificacion_primitiva : infoCol.unificacion);
        const double lw = std::ceil(m.horizontalAdvance(d.etiqueta));
        const double lh = std::ceil(m.lineSpacing());
        const double xm = (padre->coordenada_x + x) / 2;
        const double ym = (padre->coordenada_y + y) / 2;
        d.caja_etiqueta = QRectF(D + xm - lw / 2, r.arriba_o_abajo == "arriba" ? ym + lh / 2 : ym - lh / 2, lw, lh);
        // Drawn in search order, the parent is the drawing of its own node number.
        const int p = padre->numero_nodo - 1;
        // Gives -1 when the parent was not drawn, for example when it lies past the drawings the
        // layer now holds.
        d.padre = p >= 0 && p < m_capa->cantidad() ? p : -1;
    }
    // The layer drawing and its m_dibujados entry are pushed together so that a label's index
    // finds its record.
    m_capa->anadir(std::move(d));
    m_dibujados.push_back(registro ? registro : std::make_shared<informacion_arbol>(r));
}

// Removes the previous panel first, so it can be called again at any time. Lines are stacked from
// y = 0: text at x = 15 and the circle at x = 0. Each line uses its own font size when that is
// above 0, otherwise the global size.
void zona_dibujo::imprimir_programa() {
    QGraphicsScene& escena = lienzoArbol.escena();
    for (auto& l : m_lineas) {
        delete l.texto;
        delete l.circulo;
    }
    m_lineas.clear();
    for (QGraphicsItem* g : m_leyenda) delete g;
    m_leyenda.clear();
    double y = 0.0;
    const QColor programa = color_x11(infoCol.programa);
    for (std::size_t n = 1; n <= recProg.longitud(); ++n) {
        linea_programa l;
        l.registro = recProg.compartido(n);
        const int tamano = l.registro->fuente > 0 ? l.registro->fuente : infoV.fuente;
        const int numero = static_cast<int>(n);
        auto* texto = new texto_programa(a_qstring(l.registro->texto),
                                         [this, numero] { alternar_punto(numero); });
        texto->setFont(fuente_pantalla(tamano));
        texto->setBrush(programa);
        texto->setPos(15, y);
        auto* circulo = new QGraphicsEllipseItem(0, 0, 10, 10);
        circulo->setPen(Qt::NoPen);
        circulo->setBrush(l.registro->activado ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
        circulo->setPos(0, y + 5);
        escena.addItem(texto);
        escena.addItem(circulo);
        l.texto = texto;
        l.circulo = circulo;
        y += texto->boundingRect().height();
        m_lineas.push_back(std::move(l));
    }
    // The legend goes below the last program line. Search rule "arriba" drops the vertical arrow's
    // start head and "abajo" drops its end head; any other value keeps both. Selection rules
    // "izquierda" and "derecha" do the same for the horizontal arrow. The disc is green when the
    // state is "completo"; otherwise it is red with an inner ring.
    const auto leyenda = [&](QGraphicsItem* g) {
        escena.addItem(g);
        m_leyenda.push_back(g);
    };
    const bool busqueda_arriba = infoC.regla_busqueda == "arriba";
    const bool busqueda_abajo = infoC.regla_busqueda == "abajo";
    leyenda(new linea_leyenda(QLineF(30, y + 5, 30, y + 45), !busqueda_arriba, !busqueda_abajo));
    const bool izquierda = infoC.regla_seleccion == "izquierda";
    const bool derecha = infoC.regla_seleccion == "derecha";
    leyenda(new linea_leyenda(QLineF(10, y + 25, 50, y + 25), !izquierda, !derecha));
    auto* disco = new QGraphicsEllipseItem(20, y + 15, 20, 20);
    disco->setPen(QPen(Qt::black, 1));
    const bool completo = infoG.estado == "completo";
    disco->setBrush(completo ? Qt::green : Qt::red);
    leyenda(disco);
    if (!completo) {
        auto* interior = new QGraphicsEllipseItem(25, y + 20, 10, 10);
        interior->setPen(QPen(Qt::black, 1));
        leyenda(interior);
    }
}

// Clause numbers are 1-based and anything outside the drawn lines is ignored. The circle is
// repainted from the record's new state, not by flipping the brush.
void zona_dibujo::alternar_punto(int clausula) {
    if (clausula < 1 || clausula > static_cast<int>(m_lineas.size())) return;
    linea_programa& l = m_lineas[clausula - 1];
    l.registro->activar_desactivar();
    l.circulo->setBrush(l.registro->activado ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
}

// Before painting a new line, the previously lit line goes back to the program colour; c = 0 only
// clears the highlight. Out-of-range numbers paint nothing but are still stored in `iluminado`.
void zona_dibujo::colorear_nodo_programa(int c, const std::string& color) {
    const auto pintar = [&](int n, const std::string& nombre) {
        if (n >= 1 && n <= static_cast<int>(m_lineas.size())) {
            m_lineas[n - 1].texto->setBrush(color_x11(nombre));
        }
    };
    if (iluminado != 0) pintar(iluminado, infoCol.programa);
    if (c != 0) pintar(c, color);
    iluminado = c;
}

// Going past numero_nodos wraps around: the canvas is cleared and node 1 is drawn again. For
// example, with 5 nodes and indice 5, the next step redraws the panel and shows node 1. `indice`
// is updated before the lookup, so a false return (no such element) still leaves it moved.
bool zona_dibujo::avanzar(const std::string& color) {
    int i = indice + 1;
    if (i > infoG.numero_nodos) {
        limpiar_lienzo();
        imprimir_programa();
        i = 1;
    }
    indice = i;
    const informacion_arbol* r = recArbol.elemento(static_cast<std::size_t>(i));
    if (!r) return false;
    colorear_nodo_programa(r->clausula, color);
    imprimir_informacion(*r);
    return true;
}

// Draws nodes 1 to `ultimo` without touching the highlight or the box, and stops at the first
// missing record.
void zona_dibujo::dibujar_hasta(int ultimo) {
    for (int i = 1; i <= ultimo; ++i) {
        const informacion_arbol* r = recArbol.elemento(static_cast<std::size_t>(i));
        if (!r) break;
        imprimir_informacion(*r);
    }
}

// The box and highlight are reset before the lines are deleted, so that colorear_nodo_programa
// still finds the old lines; then only node 1 is drawn.
void zona_dibujo::iniciar() {
    poner_caja(0, m_caja_color);
    colorear_nodo_programa(0, infoCol.programa);
    limpiar_lienzo();
    indice = 1;
    imprimir_programa();
    if (const informacion_arbol* r = recArbol.elemento(1)) imprimir_informacion(*r);
    lienzoArbol.ajustar_limites();
}

// The box is shown with pen 2 in the step colour before the node is drawn, so it lands on the new
// node.
void zona_dibujo::paso_a_paso() {
    poner_caja(2, infoCol.colorPasoAPaso);
    avanzar(infoCol.colorPasoAPaso);
    lienzoArbol.ajustar_limites();
}

void zona_dibujo::hasta_exito() {
    // At the end of the tree without a success the program's highlight goes out.
    avanzar_hasta(infoCol.colorHastaExito, [](const informacion_arbol& r) { return r.tipo_nodo == "exito"; },
                  false);
}

void zona_dibujo::hasta_punto_de_ruptura() {
    // At the end of the tree without a breakpoint the last node's clause keeps the program colour.
    avanzar_hasta(infoCol.colorHastaPuntoRuptura,
                  [this](const informacion_arbol& r) {
                      // Built-in steps (clause 0) never stop the run; a clause stops it only while
                      // its breakpoint is on.
                      const informacion_programa* c =
                          r.clausula > 0 ? recProg.elemento(static_cast<std::size_t>(r.clausula)) : nullptr;
                      return c && c->activado;
                  },
                  true);
}

// Reading the node count once lets the run stop at the last node. If `indice` already equals that
// count, the first avanzar wraps around and the run starts again from node 1.
void zona_dibujo::avanzar_hasta(const std::string& color,
                                const std::function<bool(const informacion_arbol&)>& parada,
                                bool clausula_del_ultimo) {
    poner_caja(2, color);
    const int n = infoG.numero_nodos;
    while (avanzar(color)) {
        // Not null: avanzar has just returned true for this same index.
        const informacion_arbol* r = recArbol.elemento(static_cast<std::size_t>(indice));
        if (parada(*r)) break;
        // On reaching the last node without a stop, the box is hidden. Then either the last node's
        // clause is repainted in the program colour or the highlight is cleared, as
        // `clausula_del_ultimo` chooses.
        if (indice >= n) {
            poner_caja(0, color);
            colorear_nodo_programa(clausula_del_ultimo ? r->clausula : 0, infoCol.programa);
            break;
        }
    }
    lienzoArbol.ajustar_limites();
}

// Shows the whole tree at once, with no box and no highlighted line.
void zona_dibujo::programa_return() {
    indice = infoG.numero_nodos;
    poner_caja(0, m_caja_color);
    colorear_nodo_programa(0, infoCol.programa);
    limpiar_lienzo();
    imprimir_programa();
    dibujar_hasta(indice);
    lienzoArbol.ajustar_limites();
}

// Redraws nodes 1 to the current `indice` and clears the highlight, but leaves the box as it is.
void zona_dibujo::hasta_indice() {
    colorear_nodo_programa(0, infoCol.programa);
    limpiar_lienzo();
    imprimir_programa();
    dibujar_hasta(indice);
    lienzoArbol.ajustar_limites();
}

std::optional<QColor> zona_dibujo::color_linea(int clausula) const {
    if (clausula < 1 || clausula > static_cast<int>(m_lineas.size())) return std::nullopt;
    return m_lineas[clausula - 1].texto->brush().color();
}

// A line's circle counts as filled whenever its brush has any style, which is how alternar_punto
// marks an active breakpoint.
bool zona_dibujo::circulo_relleno(int clausula) const {
    if (clausula < 1 || clausula > static_cast<int>(m_lineas.size())) return false;
    return m_lineas[clausula - 1].circulo->brush().style() != Qt::NoBrush;
}

QGraphicsSimpleTextItem* zona_dibujo::linea(int clausula) const {
    if (clausula < 1 || clausula > static_cast<int>(m_lineas.size())) return nullptr;
    return m_lineas[clausula - 1].texto;
}

int zona_dibujo::nodos_dibujados() const { return m_capa->cantidad(); }

// Program lines are tried first, then node boxes, then arc labels; only the first hit acts.
void zona_dibujo::doble_clic(QPointF punto) {
    for (std::size_t n = 0; n < m_lineas.size(); ++n) {
        if (m_lineas[n].texto->sceneBoundingRect().contains(punto)) {
            alternar_punto(static_cast<int>(n) + 1);
            return;
        }
    }
    if (const int i = m_capa->nodo_en(punto); i >= 0) {
        m_capa->al_doble_clic_nodo(i);
    } else if (const int j = m_capa->etiqueta_en(punto); j >= 0) {
        m_capa->al_doble_clic_etiqueta(j);
    }
}

// The dialog is parented to the canvas's top-level window and found by its object name. Its label
// text can be selected with the mouse.
void zona_dibujo::mostrar_objetivo(const QString& texto) {
    auto* dialogo = new QDialog(lienzoArbol.window());
    dialogo->setObjectName("mostrar_objetivo");
    dialogo->setWindowTitle(a_qstring(textos().texto("objetivo")));
    auto* capa = new QVBoxLayout(dialogo);
    auto* etiqueta = new QLabel(texto, dialogo);
    etiqueta->setFont(fuente_pantalla(12));
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capa->addWidget(etiqueta);
    auto* aceptar = new QPushButton(a_qstring(textos().texto("aceptar")), dialogo);
    aceptar->setObjectName("aceptar");
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(aceptar, 0, Qt::AlignHCenter);
    abrir_modal(dialogo, &lienzoArbol, &lienzoArbol);
}

void zona_dibujo::alg_uni_rob(const informacion_arbol& nodo, const informacion_programa& clausula) {
    // When unificasf gives no trace, no dialog opens.
    const std::optional<std::string> traza = unificasf(nodo, clausula, textos());
    if (!traza) return;
    auto* dialogo = new QDialog(lienzoArbol.window());
    dialogo->setObjectName("pasos_de_resolucion");
    dialogo->setWindowTitle(a_qstring(textos().texto("pasos_de_resolucion")));
    auto* capa = new QVBoxLayout(dialogo);
    auto* vista = new QPlainTextEdit(dialogo);
    vista->setObjectName("traza");
    vista->setReadOnly(true);
    vista->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    vista->setLineWrapMode(QPlainTextEdit::NoWrap);
    vista->setFont(fuente_pantalla(12));
    vista->setPlainText(a_qstring(*traza));
    // The viewer is 65×20 or 85×28 characters, sized by the width of "M" and the line spacing,
    // plus frame, padding and the vertical scrollbar. The chosen counts are also stored as widget
    // properties.
    const bool chico = infoG.editor_interno == "chico";
    const int columnas = chico ? 65 : 85;
    const int lineas = chico ? 20 : 28;
    const QFontMetricsF m(vista->font());
    const int marco = 2 * vista->frameWidth() + 8;
    vista->setFixedSize(static_cast<int>(std::ceil(columnas * m.horizontalAdvance(u'M'))) + marco +
                            vista->verticalScrollBar()->sizeHint().width(),
                        static_cast<int>(std::ceil(lineas * m.lineSpacing())) + marco);
    vista->setProperty("columnas", columnas);
    vista->setProperty("lineas", lineas);
    // Moves to the start so the trace opens at its first line rather than at the end of the
    // inserted text.
    vista->moveCursor(QTextCursor::Start);
    capa->addWidget(vista);
    // The toolkit's own label for this button, whatever the language.
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), dialogo);
    aceptar->setObjectName("aceptar");
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(aceptar, 0, Qt::AlignHCenter);
    abrir_modal(dialogo, &lienzoArbol, &lienzoArbol);
    vista->setFocus();
}

}  // namespace quilvar
