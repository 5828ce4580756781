// The drawing zone: paints the program panel and the first `indice` nodes of the tree vector on
// the canvas, and holds the stepping state (indice, iluminado, the frame box).
#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelo/informacion_arbol.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_programa.h"
#include "modelo/informacion_visualizacion.h"
#include "modelo/recorrido.h"

class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QGraphicsEllipseItem;

namespace quilvar {

class capa_arbol;
class idioma;
class lienzo;

class zona_dibujo : public QObject {
    Q_OBJECT
public:
    zona_dibujo(lienzo& lienzoArbol, recorrido<informacion_arbol>& recArbol,
                recorrido<informacion_programa>& recProg, informacion_visualizacion& infoV,
                informacion_construccion& infoC, informacion_general& infoG,
                informacion_colores& infoCol, const idioma* textos = nullptr);
    ~zona_dibujo() override;

    int indice = 0;
    int iluminado = 0;

    void iniciar();
    void paso_a_paso();
    void hasta_exito();
    void hasta_punto_de_ruptura();
    void programa_return();
    void hasta_indice();

    void imprimir_informacion(const informacion_arbol& registro);
    void imprimir_programa();
    void colorear_nodo_programa(int clausula, const std::string& color);
    // The arc label's text; its colour is that of `unificacion_primitiva` for clause 0.
    [[nodiscard]] std::string sustitucion(const informacion_arbol& registro) const;

    // The goal viewer and the unification-steps viewer; both open modal and return at once.
    void mostrar_objetivo(const QString& texto);
    void alg_uni_rob(const informacion_arbol& nodo, const informacion_programa& clausula);

    // The frame box as it stands: pen 0 is hidden.
    struct estado_caja {
        int pen = 0;
        std::string color = "red";
        QRectF zona;
    };
    [[nodiscard]] estado_caja caja() const;
    [[nodiscard]] capa_arbol& capa() { return *m_capa; }
    // The colour a program line is drawn in now; nothing when it is not on the canvas.
    [[nodiscard]] std::optional<QColor> color_linea(int clausula) const;
    [[nodiscard]] bool circulo_relleno(int clausula) const;
    [[nodiscard]] QGraphicsSimpleTextItem* linea(int clausula) const;
    // The node texts drawn, in drawing order.
    [[nodiscard]] int nodos_dibujados() const;
    // Double clicks as the mouse gives them (scene coordinates).
    void doble_clic(QPointF punto);

private:
    bool avanzar(const std::string& color);
    // Steps until `parada` holds for the node reached or the tree ends.
    void avanzar_hasta(const std::string& color,
                       const std::function<bool(const informacion_arbol&)>& parada,
                       bool clausula_del_ultimo);
    void limpiar_lienzo();
    void poner_caja(int pen, const std::string& color);
    void dibujar_hasta(int ultimo);
    void alternar_punto(int clausula);
    const QFontMetricsF& medidas();
    [[nodiscard]] const idioma& textos() const;

    lienzo& lienzoArbol;
    recorrido<informacion_arbol>& recArbol;
    recorrido<informacion_programa>& recProg;
    informacion_visualizacion& infoV;
    informacion_construccion& infoC;
    informacion_general& infoG;
    informacion_colores& infoCol;
    const idioma* m_textos;

    capa_arbol* m_capa;  // owned by the scene, like every graphic
    QGraphicsRectItem* m_caja;
    int m_caja_pen = 0;
    std::string m_caja_color = "red";
    // What each drawing in the tree layer shows, so a double click finds its record even after
    // a rebuild has emptied the vector.
    std::vector<std::shared_ptr<informacion_arbol>> m_dibujados;
    struct linea_programa {
        QGraphicsSimpleTextItem* texto = nullptr;
        QGraphicsEllipseItem* circulo = nullptr;
        std::shared_ptr<informacion_programa> registro;
    };
    std::vector<linea_programa> m_lineas;  // clause n at n - 1, while on the canvas
    std::vector<QGraphicsItem*> m_leyenda;
    int m_tamano_medidas = 0;
    std::optional<QFontMetricsF> m_medidas;
    QFont m_fuente;
};

}  // namespace quilvar
