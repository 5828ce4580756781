#include "logica/prolog.h"

#include <SWI-Prolog.h>
#include <SWI-Stream.h>

#include <filesystem>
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
        poner(r, t);
        return r;
    }
    // Prolog variables made so far, with the variable each stands for.
    std::vector<std::pair<termino, term_t>> variables;

private:
    void poner(term_t r, termino t) {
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
                if (es_lista_no_vacia(t)) {
                    poner_lista(r, t);
                    return;
                }
                const auto args = t.argumentos();
                const term_t a0 = PL_new_term_refs(static_cast<int>(args.size()));
                for (std::size_t i = 0; i < args.size(); ++i) {
                    poner(a0 + static_cast<term_t>(i), args[i]);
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
    void poner_lista(term_t r, termino t) {
        std::vector<termino> elementos;
        while (es_lista_no_vacia(t)) {
            elementos.push_back(t.argumento(0));
            t = t.argumento(1);
        }
        poner(r, t);
        const term_t cabeza = PL_new_term_ref();
        for (auto it = elementos.rbegin(); it != elementos.rend(); ++it) {
            poner(cabeza, *it);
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

    termino convertir(term_t t) {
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
            case PL_LIST_PAIR: return lista(t);
            case PL_TERM: {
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
                    args[i] = convertir(a);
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

private:
    termino variable(term_t t) {
        if (m_conocidas) {
            for (const auto& [nuestra, suya] : *m_conocidas) {
                if (PL_compare(t, suya) == 0) return nuestra;
            }
        }
        for (const auto& [nuestra, suya] : m_nuevas) {
            if (PL_compare(t, suya) == 0) return nuestra;
        }
        const term_t copia = PL_copy_term_ref(t);
        m_nuevas.emplace_back(termino::variable_nueva(), copia);
        return m_nuevas.back().first;
    }

    termino lista(term_t t) {
        std::vector<termino> elementos;
        const term_t resto = PL_copy_term_ref(t);
        const term_t cabeza = PL_new_term_ref();
        while (PL_get_list(resto, cabeza, resto)) elementos.push_back(convertir(cabeza));
        return termino::lista(elementos, convertir(resto));
    }

    const std::vector<std::pair<termino, term_t>>* m_conocidas;
    std::vector<std::pair<termino, term_t>> m_nuevas;
};

// Reads one term from an open stream; false at end of file.
bool leer_uno(term_t flujo, termino_leido& salida) {
    marco m;
    const term_t t = PL_new_term_ref();
    const term_t nombres = PL_new_term_ref();
    const term_t opciones = PL_new_term_ref();
    const term_t args = PL_new_term_refs(3);
    exigir(PL_put_term(args, flujo));
    exigir(PL_put_term(args + 1, t));
    {
        const term_t par = PL_new_term_ref();
        if (!PL_unify_term(par, PL_FUNCTOR_CHARS, "variable_names", 1, PL_TERM, nombres) ||
            !PL_put_nil(opciones) || !PL_cons_list(opciones, par, opciones)) {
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
        std::string texto = escribir_excepcion(e);
        PL_cut_query(q);
        throw error_prolog(texto);
    }
    PL_cut_query(q);

    if (PL_get_nil(t) == 0 && PL_is_atom(t)) {
        atom_t a;
        if (PL_get_atom(t, &a) && a == PL_new_atom("end_of_file")) return false;
    }
    desde_prolog conversor;
    salida.t = conversor.convertir(t);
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

std::vector<termino_leido> leer_fichero(const std::string& ruta, std::size_t maximo,
                                        const char* codificacion) {
    asegurar_motor();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) throw error_apertura(ruta);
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
        const int r = PL_next_solution(q);
        PL_cut_query(q);
        if (!r) throw error_apertura(ruta);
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
    while ((maximo == 0 || terminos.size() < maximo) && leer_uno(flujo, leido)) {
        terminos.push_back(std::move(leido));
    }
    return terminos;
}

std::optional<termino_leido> leer_texto(std::string_view texto) {
    asegurar_motor();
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
    // '$VAR'(Name) is written as Name itself, whatever the text: names such as _[ stay as they are.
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
    return texto_de(p, CVT_WRITEQ);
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
