#include "logica/prolog.h"

#include <SWI-Prolog.h>
#include <SWI-Stream.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

namespace quilvar::prolog {

namespace {

// RAII owner of a foreign frame: everything made or bound inside is undone on exit.
class marco {
public:
    marco() : m_id(PL_open_foreign_frame()) {}
    ~marco() { PL_discard_foreign_frame(m_id); }
    marco(const marco&) = delete;
    marco& operator=(const marco&) = delete;

private:
    fid_t m_id;
};

// Terms read from files, or handed to the Prolog system, may nest at most this deep (list tails
// do not count: a list is walked, so a list of a million elements is fine). Every recursive walk
// over terms elsewhere (writers, the engine) then stays far inside the C stack, and a deeper
// term in a file is refused as a reading error instead of ending the program.
constexpr std::size_t profundidad_maxima = 5000;

struct error_profundidad : error_prolog {
    error_profundidad() : error_prolog("a term nests deeper than " + std::to_string(profundidad_maxima) + " levels") {}
};

void exigir(int ok) {
    if (!ok) throw error_prolog("Prolog stack exhausted");
}

// Each thread that uses the Prolog system needs an engine of its own.
void asegurar_motor() {
    iniciar();
    if (PL_thread_self() < 0 && PL_thread_attach_engine(nullptr) < 0) {
        throw error_prolog("cannot attach a Prolog engine to this thread");
    }
}

std::string texto_de(term_t t, int cvt) {
    char* s = nullptr;
    size_t n = 0;
    if (!PL_get_nchars(t, &n, &s, cvt | BUF_STACK | REP_UTF8)) return {};
    return std::string(s, n);
}

std::string escribir_excepcion(term_t e) {
    const std::string texto = texto_de(e, CVT_WRITEQ);
    return texto.empty() ? std::string("unknown Prolog error") : texto;
}

// Calls a goal; an exception becomes error_prolog with the written form of the error term.
bool llamar(term_t objetivo) {
    const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                  PL_predicate("call", 1, "system"), objetivo);
    const int r = PL_next_solution(q);
    if (!r) {
        if (const term_t e = PL_exception(q)) {
            std::string texto = escribir_excepcion(e);
            PL_cut_query(q);
            throw error_prolog(texto);
        }
    }
    PL_cut_query(q);
    return r != 0;
}

term_t texto_a_termino(const char* texto) {
    const term_t t = PL_new_term_ref();
    if (!PL_chars_to_term(texto, t)) throw error_prolog(std::string("cannot parse ") + texto);
    return t;
}

atom_t atomo_prolog(atomo a) {
    const auto texto = a.texto();
    return PL_new_atom_mbchars(REP_UTF8, texto.size(), texto.data());
}

// Our terms into the Prolog system. Variables map to fresh Prolog variables, one per identity.
class hacia_prolog {
public:
    term_t convertir(termino t) {
        const term_t r = PL_new_term_ref();
        poner(r, t, 0);
        return r;
    }
    // Prolog variables made so far, with the variable each stands for.
    std::vector<std::pair<termino, term_t>> variables;

private:
    void poner(term_t r, termino t, std::size_t profundidad) {
        switch (t.clase()) {
            case clase_termino::variable: {
                auto [it, nueva] = m_indice.try_emplace(t.id_variable(), 0);
                if (nueva) {
                    it->second = PL_new_term_ref();
                    variables.emplace_back(t, it->second);
                }
                exigir(PL_put_term(r, it->second));
                return;
            }
            case clase_termino::atomo: {
                if (t.es_atomo(atomos::vacio())) {
                    PL_put_nil(r);
                    return;
                }
                const atom_t a = atomo_prolog(t.valor_atomo());
                PL_put_atom(r, a);
                PL_unregister_atom(a);
                return;
            }
            case clase_termino::entero:
                if (t.es_entero_pequeno()) {
                    exigir(PL_put_int64(r, t.valor_entero()));
                } else {
                    const term_t g = texto_a_termino(t.texto_entero().c_str());
                    exigir(PL_put_term(r, g));
                }
                return;
            case clase_termino::flotante: exigir(PL_put_float(r, t.valor_flotante())); return;
            case clase_termino::cadena: {
                const auto s = t.valor_cadena();
                exigir(PL_put_chars(r, PL_STRING | REP_UTF8, s.size(), s.data()));
                return;
            }
            case clase_termino::compuesto: {
                if (profundidad >= profundidad_maxima) throw error_profundidad();
                if (es_lista_no_vacia(t)) {
                    poner_lista(r, t, profundidad);
                    return;
                }
                const auto args = t.argumentos();
                const term_t a0 = PL_new_term_refs(static_cast<int>(args.size()));
                for (std::size_t i = 0; i < args.size(); ++i) {
                    poner(a0 + static_cast<term_t>(i), args[i], profundidad + 1);
                }
                const atom_t nombre = atomo_prolog(t.nombre());
                const functor_t f = PL_new_functor(nombre, args.size());
                PL_unregister_atom(nombre);
                if (!PL_cons_functor_v(r, f, a0)) throw error_prolog("Prolog stack exhausted");
                return;
            }
        }
    }

    // Lists are walked, not recursed on, so long lists stay cheap on the C stack.
    void poner_lista(term_t r, termino t, std::size_t profundidad) {
        std::vector<termino> elementos;
        while (es_lista_no_vacia(t)) {
            elementos.push_back(t.argumento(0));
            t = t.argumento(1);
        }
        poner(r, t, profundidad);
        const term_t cabeza = PL_new_term_ref();
        for (auto it = elementos.rbegin(); it != elementos.rend(); ++it) {
            poner(cabeza, *it, profundidad + 1);
            if (!PL_cons_list(r, cabeza, r)) throw error_prolog("Prolog stack exhausted");
        }
    }

    std::unordered_map<std::uint64_t, term_t> m_indice;
};

// Prolog terms into ours. Variables are recognised by identity against those already seen.
class desde_prolog {
public:
    explicit desde_prolog(const std::vector<std::pair<termino, term_t>>* conocidas = nullptr)
        : m_conocidas(conocidas) {}

    termino convertir(term_t t) { return convertir(t, 0); }

private:
    termino convertir(term_t t, std::size_t profundidad) {
        switch (PL_term_type(t)) {
            case PL_VARIABLE: return variable(t);
            case PL_NIL: return lista_vacia();
            case PL_ATOM: {
                atom_t a;
                if (!PL_get_atom(t, &a)) break;
                size_t n;
                char* s;
                if (!PL_atom_mbchars(a, &n, &s, REP_UTF8)) break;
                return termino::de_atomo(std::string_view(s, n));
            }
            case PL_INTEGER: {
                int64_t v;
                if (PL_get_int64(t, &v)) return termino::de_entero(v);
                return termino::de_entero_texto(texto_de(t, CVT_INTEGER));
            }
            case PL_FLOAT: {
                double d;
                if (PL_get_float(t, &d)) return termino::de_flotante(d);
                break;
            }
            case PL_STRING: {
                char* s;
                size_t n;
                if (PL_get_nchars(t, &n, &s, CVT_STRING | BUF_STACK | REP_UTF8)) {
                    return termino::de_cadena(std::string_view(s, n));
                }
                break;
            }
            case PL_LIST_PAIR:
                if (profundidad >= profundidad_maxima) throw error_profundidad();
                return lista(t, profundidad);
            case PL_TERM: {
                if (profundidad >= profundidad_maxima) throw error_profundidad();
                atom_t nombre;
                size_t aridad;
                if (!PL_get_name_arity(t, &nombre, &aridad)) break;
                size_t n;
                char* s;
                if (!PL_atom_mbchars(nombre, &n, &s, REP_UTF8)) break;
                const atomo f = internar(std::string_view(s, n));
                std::vector<termino> args(aridad);
                const term_t a = PL_new_term_ref();
                for (size_t i = 0; i < aridad; ++i) {
                    _PL_get_arg(i + 1, t, a);
                    args[i] = convertir(a, profundidad + 1);
                }
                return termino::compuesto(f, args);
            }
            case PL_RATIONAL: throw error_prolog("a rational number has no place in a term here");
            case PL_DICT: throw error_prolog("a dict has no place in a term here");
            default: break;
        }
        throw error_prolog("a Prolog value of this kind has no place in a term here: " +
                           texto_de(t, CVT_WRITEQ));
    }

    // Prolog variables keep their addresses while no Prolog code runs, so the standard order
    // (by address) identifies them: a clause with thousands of variables stays n log n.
    struct orden_prolog {
        bool operator()(term_t a, term_t b) const { return PL_compare(a, b) < 0; }
    };

    termino variable(term_t t) {
        if (m_conocidas && !m_conocidas_indexadas) {
            for (const auto& [nuestra, suya] : *m_conocidas) m_vistas.emplace(suya, nuestra);
            m_conocidas_indexadas = true;
        }
        if (const auto it = m_vistas.find(t); it != m_vistas.end()) return it->second;
        const termino nueva = termino::variable_nueva();
        m_vistas.emplace(PL_copy_term_ref(t), nueva);
        return nueva;
    }

    termino lista(term_t t, std::size_t profundidad) {
        std::vector<termino> elementos;
        const term_t resto = PL_copy_term_ref(t);
        const term_t cabeza = PL_new_term_ref();
        while (PL_get_list(resto, cabeza, resto)) elementos.push_back(convertir(cabeza, profundidad + 1));
        return termino::lista(elementos, convertir(resto, profundidad));
    }

    const std::vector<std::pair<termino, term_t>>* m_conocidas;
    bool m_conocidas_indexadas = false;
    std::map<term_t, termino, orden_prolog> m_vistas;
};

// The line the reader has reached on a stream, for errors that carry no position of their own.
long linea_actual(term_t flujo) {
    marco m;
    const term_t args = PL_new_term_refs(2);
    long fila = 0;
    if (PL_put_term(args, flujo)) {
        const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                      PL_predicate("line_count", 2, "system"), args);
        if (PL_next_solution(q) && !PL_get_long(args + 1, &fila)) fila = 0;
        PL_cut_query(q);
    }
    return fila;
}

constexpr const char* demasiado_profundo = "termino_demasiado_profundo";

// Reads one term from an open stream; false at end of file.
bool leer_uno(term_t flujo, termino_leido& salida) {
    marco m;
    const term_t t = PL_new_term_ref();
    const term_t nombres = PL_new_term_ref();
    const term_t opciones = PL_new_term_ref();
    const term_t posicion = PL_new_term_ref();  // '$stream_position'(Char, Line, LinePos, Byte)
    const term_t args = PL_new_term_refs(3);
    exigir(PL_put_term(args, flujo));
    exigir(PL_put_term(args + 1, t));
    {
        const term_t par = PL_new_term_ref(), pos = PL_new_term_ref();
        if (!PL_unify_term(par, PL_FUNCTOR_CHARS, "variable_names", 1, PL_TERM, nombres) ||
            !PL_unify_term(pos, PL_FUNCTOR_CHARS, "term_position", 1, PL_TERM, posicion) ||
            !PL_put_nil(opciones) || !PL_cons_list(opciones, par, opciones) ||
            !PL_cons_list(opciones, pos, opciones)) {
            throw error_prolog("Prolog stack exhausted");
        }
    }
    exigir(PL_put_term(args + 2, opciones));
    const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                  PL_predicate("read_term", 3, "system"), args);
    const int r = PL_next_solution(q);
    if (!r) {
        const term_t e = PL_exception(q);
        if (!e) {
            PL_cut_query(q);
            throw error_prolog("read_term/3 failed");
        }
        // error(syntax_error(Id), stream(S, Line, LinePos, CharNo)) or file(Name, Line, ...)
        const term_t formal = PL_new_term_ref(), contexto = PL_new_term_ref();
        const term_t id = PL_new_term_ref(), linea = PL_new_term_ref();
        atom_t nombre;
        size_t aridad;
        long fila = 0;
        const bool es_sintaxis =
            PL_is_functor(e, PL_new_functor(PL_new_atom("error"), 2)) &&
            _PL_get_arg(1, e, formal) && _PL_get_arg(2, e, contexto) &&
            PL_is_functor(formal, PL_new_functor(PL_new_atom("syntax_error"), 1));
        if (es_sintaxis) {
            _PL_get_arg(1, formal, id);
            if (PL_get_name_arity(contexto, &nombre, &aridad) && aridad >= 2) {
                _PL_get_arg(2, contexto, linea);
                if (!PL_get_long(linea, &fila)) fila = 0;
            }
            std::string identificador = texto_de(id, CVT_WRITE);
            PL_cut_query(q);
            throw error_sintaxis(std::move(identificador), fila);
        }
        // The reader's own recursion gives out on deeply nested text before ours would.
        const term_t recurso = PL_new_term_ref();
        const bool sin_pila_c =
            PL_is_functor(e, PL_new_functor(PL_new_atom("error"), 2)) &&
            _PL_get_arg(1, e, formal) &&
            PL_is_functor(formal, PL_new_functor(PL_new_atom("resource_error"), 1)) &&
            _PL_get_arg(1, formal, recurso) && PL_is_atom(recurso) &&
            texto_de(recurso, CVT_ATOM) == "c_stack";
        std::string texto = escribir_excepcion(e);
        PL_cut_query(q);
        if (sin_pila_c) throw error_sintaxis(demasiado_profundo, linea_actual(flujo));
        throw error_prolog(texto);
    }
    PL_cut_query(q);

    if (PL_get_nil(t) == 0 && PL_is_atom(t)) {
        atom_t a;
        if (PL_get_atom(t, &a) && a == PL_new_atom("end_of_file")) return false;
    }
    desde_prolog conversor;
    try {
        salida.t = conversor.convertir(t);
    } catch (const error_profundidad&) {
        const term_t linea = PL_new_term_ref();
        long fila = 0;
        if (!_PL_get_arg(2, posicion, linea) || !PL_get_long(linea, &fila)) fila = linea_actual(flujo);
        throw error_sintaxis(demasiado_profundo, fila);
    }
    salida.nombres.clear();
    const term_t resto = PL_copy_term_ref(nombres), cabeza = PL_new_term_ref();
    const term_t nombre_t = PL_new_term_ref(), var_t = PL_new_term_ref();
    while (PL_get_list(resto, cabeza, resto)) {
        _PL_get_arg(1, cabeza, nombre_t);
        _PL_get_arg(2, cabeza, var_t);
        salida.nombres.push_back({internar(texto_de(nombre_t, CVT_ATOM)), conversor.convertir(var_t)});
    }
    return true;
}

std::mutex cerrojo_inicio;
bool iniciado = false;

}  // namespace

void iniciar() {
    std::lock_guard bloqueo(cerrojo_inicio);
    if (iniciado || PL_is_initialised(nullptr, nullptr)) {
        iniciado = true;
        return;
    }
    std::vector<std::string> argumentos{"quilvar"};
#ifdef QUILVAR_SWI_HOME
    if (std::filesystem::is_directory(QUILVAR_SWI_HOME)) {
        argumentos.push_back(std::string("--home=") + QUILVAR_SWI_HOME);
    }
#endif
    for (const char* o : {"-q", "--no-signals", "--no-packs", "--no-tty", "-f", "none", "-F", "none"}) {
        argumentos.emplace_back(o);
    }
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!PL_initialise(static_cast<int>(argumentos.size()), argv.data())) {
        throw error_prolog("the Prolog system could not start");
    }
    iniciado = true;
}

namespace {

bool es_utf8(std::string_view b) {
    std::size_t i = 0;
    while (i < b.size()) {
        const auto c = static_cast<unsigned char>(b[i]);
        std::size_t seguidos = 0;
        char32_t punto = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            seguidos = 1;
            punto = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            seguidos = 2;
            punto = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            seguidos = 3;
            punto = c & 0x07;
        } else {
            return false;
        }
        if (i + seguidos >= b.size()) return false;
        for (std::size_t k = 1; k <= seguidos; ++k) {
            const auto d = static_cast<unsigned char>(b[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            punto = (punto << 6) | (d & 0x3F);
        }
        const char32_t minimo = seguidos == 1 ? 0x80 : seguidos == 2 ? 0x800 : 0x10000;
        if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF)) return false;
        i += seguidos + 1;
    }
    return true;
}

// Where a text first nests brackets deeper than we accept: the index of that term (counting
// from 0) and its line.
struct anidamiento_excesivo {
    std::size_t termino;
    long linea;
};

bool es_simbolo(char c) { return std::string_view("+-*/\\^<>=~:.?@#&$").find(c) != std::string_view::npos; }
bool es_alfanumerico(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool es_blanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The Prolog system's reader recurses once per bracket level, and with its signal handling off
// (as a library in a window must have it) nothing catches the C stack running out. So the
// text is scanned first, following the reader's tokens far enough to tell brackets from
// quoted text, comments and 0'c: a term whose brackets nest deeper than `profundidad_maxima`
// never reaches the reader. Operator chains need no check: the reader keeps them on a stack of
// its own, and the conversion below refuses the deep terms they make.
std::optional<anidamiento_excesivo> buscar_anidamiento_excesivo(std::string_view t) {
    std::size_t termino = 0, profundidad = 0, i = 0;
    long linea = 1;
    const auto avanzar = [&](std::size_t n) {
        for (; n > 0 && i < t.size(); --n, ++i) {
            if (t[i] == '\n') ++linea;
        }
    };
    // Past an escape sequence that begins at the backslash at i.
    const auto saltar_escape = [&] {
        avanzar(1);
        if (i >= t.size()) return;
        const char c = t[i];
        if (c == 'x' || (c >= '0' && c <= '7')) {
            avanzar(1);
            while (i < t.size() && std::isxdigit(static_cast<unsigned char>(t[i]))) avanzar(1);
            if (i < t.size() && t[i] == '\\') avanzar(1);
        } else {
            avanzar(1);
        }
    };
    while (i < t.size()) {
        const char c = t[i];
        if (c == '%') {
            while (i < t.size() && t[i] != '\n') avanzar(1);
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            avanzar(2);
            while (i < t.size() && !(t[i] == '*' && i + 1 < t.size() && t[i + 1] == '/')) avanzar(1);
            avanzar(2);
        } else if (c >= '0' && c <= '9' && (i == 0 || !es_alfanumerico(t[i - 1]))) {
            // A number; 0'c is a character code and N'digits a number in radix N.
            const bool cero = c == '0';
            avanzar(1);
            while (i < t.size() && (es_alfanumerico(t[i]))) avanzar(1);
            if (i < t.size() && t[i] == '\'') {
                avanzar(1);
                if (cero && i < t.size()) {
                    if (t[i] == '\\') {
                        saltar_escape();
                    } else if (t[i] == '\'' && i + 1 < t.size() && t[i + 1] == '\'') {
                        avanzar(2);
                    } else {
                        avanzar(1);
                    }
                }
            }
        } else if (c == '\'' || c == '"' || c == '`') {
            avanzar(1);
            while (i < t.size()) {
                if (t[i] == '\\') {
                    saltar_escape();
                } else if (t[i] == c) {
                    avanzar(1);
                    if (i < t.size() && t[i] == c) {
                        avanzar(1);  // a doubled quote stands for itself
                        continue;
                    }
                    break;
                } else {
                    avanzar(1);
                }
            }
        } else if (c == '(' || c == '[' || c == '{') {
            if (++profundidad > profundidad_maxima) return anidamiento_excesivo{termino, linea};
            avanzar(1);
        } else if (c == ')' || c == ']' || c == '}') {
            if (profundidad > 0) --profundidad;
            avanzar(1);
        } else if (c == '.' && (i == 0 || !es_simbolo(t[i - 1])) &&
                   (i + 1 == t.size() || es_blanco(t[i + 1]) || t[i + 1] == '%')) {
            // The end of a term; after a syntax error the reader also starts afresh here.
            ++termino;
            profundidad = 0;
            avanzar(1);
        } else if (es_simbolo(c)) {
            while (i < t.size() && es_simbolo(t[i]) && !(t[i] == '/' && i + 1 < t.size() && t[i + 1] == '*')) {
                avanzar(1);
            }
            if (i < t.size() && t[i - 1] == '.' && (es_blanco(t[i]) || t[i] == '%') && i >= 2 &&
                !es_simbolo(t[i - 2])) {
                ++termino;
                profundidad = 0;
            }
        } else {
            avanzar(1);
        }
    }
    return std::nullopt;
}

// Files written on the classic Windows setup are ISO Latin-1, like the language files; a file
// that is not valid UTF-8 is read as Latin-1, so every byte is a character and none is lost.
struct texto_fichero {
    const char* codificacion;
    std::optional<anidamiento_excesivo> exceso;
};

texto_fichero examinar_fichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return {es_utf8(bytes) ? "utf8" : "iso_latin_1", buscar_anidamiento_excesivo(bytes)};
}

}  // namespace

std::vector<termino_leido> leer_fichero(const std::string& ruta, std::size_t maximo,
                                        const char* forzada) {
    asegurar_motor();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) throw error_apertura(ruta);
    const texto_fichero examen = examinar_fichero(ruta);
    const char* codificacion = forzada ? forzada : examen.codificacion;
    marco m;
    const term_t args = PL_new_term_refs(4);
    const term_t flujo = args + 2;
    if (!PL_put_chars(args, PL_ATOM | REP_FN, ruta.size(), ruta.data()) ||
        !PL_put_atom_chars(args + 1, "read") ||
        !PL_unify_term(args + 3, PL_LIST, 1, PL_FUNCTOR_CHARS, "encoding", 1, PL_CHARS, codificacion)) {
        throw error_apertura(ruta);
    }
    {
        const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                      PL_predicate("open", 4, "system"), args);
        if (!PL_next_solution(q)) {
            const term_t e = PL_exception(q);
            std::string motivo = e ? escribir_excepcion(e) : std::string("open/4 failed");
            PL_cut_query(q);
            throw error_apertura(ruta + ": " + motivo);
        }
        PL_cut_query(q);
    }
    struct cierre {
        term_t s;
        ~cierre() {
            const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                          PL_predicate("close", 1, "system"), s);
            (void)!PL_next_solution(q);
            PL_cut_query(q);
        }
    } cerrar{flujo};
    std::vector<termino_leido> terminos;
    termino_leido leido;
    while (maximo == 0 || terminos.size() < maximo) {
        // The terms before a too deep one are read first, so that their own errors come first.
        if (examen.exceso && terminos.size() == examen.exceso->termino) {
            throw error_sintaxis(demasiado_profundo, examen.exceso->linea);
        }
        if (!leer_uno(flujo, leido)) break;
        terminos.push_back(std::move(leido));
    }
    return terminos;
}

std::optional<termino_leido> leer_texto(std::string_view texto) {
    asegurar_motor();
    if (const auto exceso = buscar_anidamiento_excesivo(texto); exceso && exceso->termino == 0) {
        throw error_sintaxis(demasiado_profundo, exceso->linea);
    }
    marco m;
    const term_t args = PL_new_term_refs(2);
    if (!PL_put_chars(args, PL_STRING | REP_UTF8, texto.size(), texto.data())) {
        throw error_prolog("cannot make a string");
    }
    const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                  PL_predicate("open_string", 2, "system"), args);
    const int r = PL_next_solution(q);
    PL_cut_query(q);
    if (!r) throw error_prolog("open_string/2 failed");
    termino_leido leido;
    const bool hay = leer_uno(args + 1, leido);
    const qid_t c = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                  PL_predicate("close", 1, "system"), args + 1);
    (void)!PL_next_solution(c);
    PL_cut_query(c);
    if (!hay) return std::nullopt;
    return leido;
}

std::string escribir_q(termino t, const lista_nombres& nombres) {
    asegurar_motor();
    marco m;
    hacia_prolog conversor;
    const term_t p = conversor.convertir(t);
    // writeq shows '$VAR'(Name) as Name itself when Name is a valid variable name.
    const functor_t var = PL_new_functor(PL_new_atom("$VAR"), 1);
    for (const auto& [nuestra, suya] : conversor.variables) {
        for (const auto& e : nombres) {
            if (e.variable.mismo(nuestra)) {
                const auto texto = e.nombre.texto();
                const term_t nombre = PL_new_term_ref();
                if (!PL_put_chars(nombre, PL_ATOM | REP_UTF8, texto.size(), texto.data()) ||
                    !PL_unify_term(suya, PL_FUNCTOR, var, PL_TERM, nombre)) {
                    throw error_prolog("cannot name a variable");
                }
                break;
            }
        }
    }
    // Through writeq itself: CVT_WRITEQ and write_term/2 with quoted(true) escape control
    // characters differently (\u0001 where writeq writes \x1\).
    const term_t args = PL_new_term_refs(3);
    const term_t salida = PL_new_term_ref();
    if (!PL_unify_term(args, PL_FUNCTOR_CHARS, "string", 1, PL_TERM, salida) ||
        !PL_put_chars(args + 1, PL_STRING | REP_UTF8, 2, "~q") ||
        !PL_unify_term(args + 2, PL_LIST, 1, PL_TERM, p)) {
        throw error_prolog("Prolog stack exhausted");
    }
    const qid_t q = PL_open_query(nullptr, PL_Q_CATCH_EXCEPTION | PL_Q_NODEBUG,
                                  PL_predicate("format", 3, "system"), args);
    if (!PL_next_solution(q)) {
        const term_t e = PL_exception(q);
        std::string texto = e ? escribir_excepcion(e) : std::string("format/3 failed");
        PL_cut_query(q);
        throw error_prolog(texto);
    }
    PL_cut_query(q);
    return texto_de(salida, CVT_STRING);
}

termino evaluar(termino expresion) {
    asegurar_motor();
    marco m;
    hacia_prolog conversor;
    const term_t objetivo = PL_new_term_ref();
    const term_t valor = PL_new_term_ref();
    const term_t e = conversor.convertir(expresion);
    if (!PL_cons_functor(objetivo, PL_new_functor(PL_new_atom("is"), 2), valor, e)) {
        throw error_prolog("Prolog stack exhausted");
    }
    if (!llamar(objetivo)) throw error_prolog("is/2 failed");
    return desde_prolog(&conversor.variables).convertir(valor);
}

bool probar(termino literal) {
    asegurar_motor();
    // [] is an atom in our terms, as in standard Prolog; the system's own [] is a reserved
    // symbol that atom/1 and callable/1 reject.
    if ((literal.es_functor(internar("atom"), 1) || literal.es_functor(internar("callable"), 1)) &&
        literal.argumento(0).es_atomo(atomos::vacio())) {
        return true;
    }
    marco m;
    hacia_prolog conversor;
    return llamar(conversor.convertir(literal));
}

termino construir_univ(termino lista) {
    asegurar_motor();
    marco m;
    hacia_prolog conversor;
    const term_t objetivo = PL_new_term_ref();
    const term_t t = PL_new_term_ref();
    const term_t l = conversor.convertir(lista);
    if (!PL_cons_functor(objetivo, PL_new_functor(PL_new_atom("=.."), 2), t, l)) {
        throw error_prolog("Prolog stack exhausted");
    }
    if (!llamar(objetivo)) throw error_prolog("=../2 failed");
    return desde_prolog(&conversor.variables).convertir(t);
}

void escribir_salida(termino literal) {
    asegurar_motor();
    marco m;
    hacia_prolog conversor;
    llamar(conversor.convertir(literal));
    const term_t nada = PL_new_term_ref();
    exigir(PL_put_atom_chars(nada, "flush_output"));
    llamar(nada);
}

}  // namespace quilvar::prolog
