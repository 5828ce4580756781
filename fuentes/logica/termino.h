// The term model: immutable values in one 64-bit handle.
//
// A handle holds a variable's identity, an interned atom or a small integer inline; floats,
// big integers, strings and compounds live in the current store (`almacen`) and the handle
// points at them. Nothing is ever bound inside a term: unifiers are values of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilvar {

enum class clase_termino : std::uint8_t { variable, atomo, entero, flotante, cadena, compuesto };

// An interned atom (or functor name): equality is one comparison.
struct atomo {
    std::uint32_t id = 0;
    friend bool operator==(atomo, atomo) = default;
    [[nodiscard]] std::string_view texto() const;
};
[[nodiscard]] atomo internar(std::string_view texto);

struct celda_compuesto;
struct celda_flotante;
struct celda_texto;  // big integer (decimal digits) or string

class termino {
public:
    constexpr termino() = default;  // the variable-less "unset" handle; see es_nulo()

    // --- construction
    [[nodiscard]] static termino variable_nueva();
    [[nodiscard]] static termino de_atomo(atomo a);
    [[nodiscard]] static termino de_atomo(std::string_view texto) { return de_atomo(internar(texto)); }
    [[nodiscard]] static termino de_entero(std::int64_t valor);
    // Decimal digits with an optional leading '-': any size, kept exact.
    [[nodiscard]] static termino de_entero_texto(std::string_view digitos);
    [[nodiscard]] static termino de_flotante(double valor);
    [[nodiscard]] static termino de_cadena(std::string_view texto);
    [[nodiscard]] static termino compuesto(atomo nombre, std::span<const termino> argumentos);
    [[nodiscard]] static termino compuesto(std::string_view nombre,
                                           std::initializer_list<termino> argumentos);
    // Prolog list "."(H, T) ending in `tail` ([] by default).
    [[nodiscard]] static termino lista(std::span<const termino> elementos, termino cola);
    [[nodiscard]] static termino lista(std::span<const termino> elementos);

    // --- inspection
    [[nodiscard]] bool es_nulo() const { return m_palabra == 0; }
    [[nodiscard]] clase_termino clase() const;
    [[nodiscard]] bool es_variable() const { return (m_palabra & 7) == etiqueta_variable; }
    [[nodiscard]] bool es_atomo() const { return (m_palabra & 7) == etiqueta_atomo; }
    [[nodiscard]] bool es_compuesto() const { return (m_palabra & 7) == etiqueta_compuesto; }
    [[nodiscard]] bool es_atomico() const { return !es_variable() && !es_compuesto(); }
    [[nodiscard]] bool es_entero() const;
    [[nodiscard]] bool es_entero_pequeno() const { return (m_palabra & 7) == etiqueta_entero; }
    [[nodiscard]] bool es_atomo(atomo a) const { return m_palabra == de_atomo(a).m_palabra; }
    // True when the term holds no variable (cached on compounds: O(1)).
    [[nodiscard]] bool es_cerrado() const;
    // Atomic and compound symbols of the term, variables not counted, saturating at 2^32 - 1
    // (cached on compounds: O(1)). A variant has as many; a proper instance has more.
    [[nodiscard]] std::uint32_t simbolos() const;

    [[nodiscard]] std::uint64_t id_variable() const { return m_palabra >> 3; }
    [[nodiscard]] atomo valor_atomo() const { return atomo{static_cast<std::uint32_t>(m_palabra >> 3)}; }
    [[nodiscard]] std::int64_t valor_entero() const;  // small integers only
    [[nodiscard]] std::string texto_entero() const;    // any integer, decimal
    [[nodiscard]] double valor_flotante() const;
    [[nodiscard]] std::string_view valor_cadena() const;

    // Compound access; name() also answers for atoms (arity 0).
    [[nodiscard]] atomo nombre() const;
    [[nodiscard]] std::size_t aridad() const;
    [[nodiscard]] std::span<const termino> argumentos() const;
    [[nodiscard]] termino argumento(std::size_t i) const { return argumentos()[i]; }
    [[nodiscard]] bool es_functor(atomo nombre, std::size_t aridad) const;

    // Same handle: the same variable, atom, small integer or the very same cell.
    [[nodiscard]] bool mismo(termino otro) const { return m_palabra == otro.m_palabra; }
    [[nodiscard]] std::uint64_t palabra() const { return m_palabra; }

private:
    static constexpr std::uint64_t etiqueta_variable = 1;
    static constexpr std::uint64_t etiqueta_atomo = 2;
    static constexpr std::uint64_t etiqueta_entero = 3;
    static constexpr std::uint64_t etiqueta_flotante = 4;
    static constexpr std::uint64_t etiqueta_grande = 5;
    static constexpr std::uint64_t etiqueta_cadena = 6;
    static constexpr std::uint64_t etiqueta_compuesto = 0;  // an aligned pointer, never 0

    explicit constexpr termino(std::uint64_t palabra) : m_palabra(palabra) {}
    [[nodiscard]] const celda_compuesto* celda() const {
        return reinterpret_cast<const celda_compuesto*>(m_palabra);
    }
    std::uint64_t m_palabra = 0;
};

// Identity of terms (same kind and value, compounds argument by argument).
[[nodiscard]] bool iguales(termino a, termino b);

// Well-known atoms, interned once.
namespace atomos {
atomo vacio();       // []
atomo punto();       // "." the list constructor
atomo coma();        // ,
atomo si_entonces(); // :-
atomo corte();       // !
atomo llaves();      // {}
atomo barra();       // /
}  // namespace atomos

[[nodiscard]] inline termino lista_vacia() { return termino::de_atomo(atomos::vacio()); }
[[nodiscard]] bool es_lista_no_vacia(termino t);

// One entry (Name = Var) of a names list: display names live outside the terms.
struct entrada_nombre {
    atomo nombre;
    termino variable;
};
using lista_nombres = std::vector<entrada_nombre>;

// The distinct variables of the terms, in depth-first left-to-right order of first occurrence.
[[nodiscard]] std::vector<termino> variables_libres(std::span<const termino> terminos);
void anadir_variables_libres(termino t, std::vector<termino>& vistas);

// The elements of a proper list; false when `lista` is not one.
[[nodiscard]] bool elementos_lista(termino lista, std::vector<termino>& elementos);

}  // namespace quilvar
