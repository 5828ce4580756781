/*
 * Turns terms into the text the Prolog system's quoted writer gives: quoted atoms, standard
 * operators, lists, curly terms, '$VAR' numbering and float layout. Facts about each atom (quoted
 * form, first and last character, operator entries) are worked out once per thread in info_de.
 * ASCII atoms are judged locally; others are passed to prolog::escribir_q. The escritor keeps its
 * work on an explicit stack of tareas, pushing closing pieces before the parts they follow so that
 * they pop in writing order. Whether a space separates two tokens is decided from the last
 * character written, its class and the marks left by operators. Variables get their names from the
 * caller's list; a variable missing from it throws error_sin_nombre.
 */
#include "logica/a_atomico.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "logica/prolog.h"

namespace quilvar {

namespace {

// ---------------------------------------------------------------------------------------------
// Characters. ASCII follows the Prolog system's character table; beyond ASCII the system itself
// is asked, once per code point.

constexpr char32_t sin_caracter = 0xFFFFFFFF;  // nothing written yet

// The values are bits, so one character can carry several; a digit is both c_alfanumerico and
// c_digito.
enum clase_caracter : std::uint8_t {
    c_alfanumerico = 1,  // may continue an identifier: letters, digits, _
    c_simbolo = 2,       // # $ & * + - . / : < = > ? @ \ ^ ~
    c_puntuacion = 4,    // ( ) [ ] { } , |
    c_digito = 8,
};

// Evaluated at compile time to fill the table. Characters in none of the sets (space, quotes, !,
// ;, %) get 0.
constexpr std::uint8_t clase_ascii(unsigned char c) {
    if (c >= '0' && c <= '9') return c_alfanumerico | c_digito;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') return c_alfanumerico;
    if (std::string_view("#$&*+-./:<=>?@\\^~").find(static_cast<char>(c)) !=
        std::string_view::npos) {
        return c_simbolo;
    }
    if (std::string_view("()[]{},|").find(static_cast<char>(c)) != std::string_view::npos) {
        return c_puntuacion;
    }
    return 0;
}

struct tabla_ascii {
    std::uint8_t clases[128];
    constexpr tabla_ascii() : clases{} {
        for (unsigned c = 0; c < 128; ++c) clases[c] = clase_ascii(static_cast<unsigned char>(c));
    }
};
constexpr tabla_ascii ascii;

// The empty string counts as ASCII.
bool es_ascii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Only code points of 128 or more reach here, so this hand-built UTF-8 encoding always has a lead
// byte and at least one continuation byte. The class is learned by asking whether the character
// can follow "a" or "#" in an unquoted atom. The result is cached per thread, and the cache is
// never emptied.
std::uint8_t clase_unicode(char32_t c) {
    thread_local std::unordered_map<char32_t, std::uint8_t> cache;
    if (auto it = cache.find(c); it != cache.end()) return it->second;
    std::string u;
    if (c < 0x800) {
        u += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        u += static_cast<char>(0xE0 | (c >> 12));
        u += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        u += static_cast<char>(0xF0 | (c >> 18));
        u += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        u += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    u += static_cast<char>(0x80 | (c & 0x3F));
    // An atom stays unquoted when every character belongs to its first character's class.
    const auto sin_comillas = [](const std::string& texto) {
        return prolog::escribir_q(termino::de_atomo(texto)) == texto;
    };
    std::uint8_t clase = 0;
    if (sin_comillas("a" + u)) clase |= c_alfanumerico;
    if (sin_comillas("#" + u)) clase |= c_simbolo;
    cache.emplace(c, clase);
    return clase;
}

// The "nothing written yet" value has class 0, so it never calls for a space.
std::uint8_t clase_de(char32_t c) {
    if (c < 128) return ascii.clases[c];
    if (c == sin_caracter) return 0;
    return clase_unicode(c);
}

// Decodes the first UTF-8 sequence. The lead byte sets the number of continuation bytes (3 from
// F0, 2 from E0, otherwise 1), and 0x3F >> n keeps its payload bits. For example, "é" (C3 A9)
// gives (0x03 << 6) | 0x29 = 0xE9. A truncated sequence stops at the string's end.
char32_t primer_caracter(std::string_view s) {
    if (s.empty()) return sin_caracter;
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x80) return b;
    int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t c = b & (0x3F >> n);
    for (int i = 1; i <= n && i < static_cast<int>(s.size()); ++i) {
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return c;
}

// Steps back over continuation bytes (10xxxxxx) to the last lead byte, then decodes from there.
char32_t ultimo_caracter(std::string_view s) {
    if (s.empty()) return sin_caracter;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return primer_caracter(s.substr(i));
}

// ---------------------------------------------------------------------------------------------
// The standard operator table.

enum class tipo_op : std::uint8_t { ninguno, fx, fy, xfx, xfy, yfx };

struct operador {
    int prioridad = 0;
    tipo_op tipo = tipo_op::ninguno;
};

// A name can be both a prefix and an infix operator, but has at most one of each; a priority of 0
// means none.
struct operadores {
    operador prefijo;
    operador infijo;
};

// A linear scan of the table. fx and fy rows fill the prefix slot and the other types fill the
// infix slot. For example, "-" gives prefix 200 fy and infix 500 yfx, and an unlisted name gives
// both priorities 0.
operadores buscar_operadores(std::string_view nombre) {
    struct fila {
        std::string_view nombre;
        int prioridad;
        tipo_op tipo;
    };
    static constexpr fila tabla[] = {
        {"$", 1, tipo_op::fx},
        {",", 1000, tipo_op::xfy},
        {"|", 1105, tipo_op::xfy},
        {"*", 400, tipo_op::yfx},
        {"**", 200, tipo_op::xfx},
        {"*->", 1050, tipo_op::xfy},
        {"+", 200, tipo_op::fy},
        {"+", 500, tipo_op::yfx},
        {"-", 200, tipo_op::fy},
        {"-", 500, tipo_op::yfx},
        {"-->", 1200, tipo_op::xfx},
        {"->", 1050, tipo_op::xfy},
        {"/", 400, tipo_op::yfx},
        {"//", 400, tipo_op::yfx},
        {"/\\", 500, tipo_op::yfx},
        {":", 600, tipo_op::xfy},
        {":-", 1200, tipo_op::fx},
        {":-", 1200, tipo_op::xfx},
        {":<", 700, tipo_op::xfx},
        {":=", 800, tipo_op::xfx},
        {";", 1100, tipo_op::xfy},
        {"<", 700, tipo_op::xfx},
        {"<<", 400, tipo_op::yfx},
        {"=", 700, tipo_op::xfx},
        {"=..", 700, tipo_op::xfx},
        {"=:=", 700, tipo_op::xfx},
        {"=<", 700, tipo_op::xfx},
        {"==", 700, tipo_op::xfx},
        {"=>", 1200, tipo_op::xfx},
        {"=@=", 700, tipo_op::xfx},
        {"=\\=", 700, tipo_op::xfx},
        {">", 700, tipo_op::xfx},
        {">:<", 700, tipo_op::xfx},
        {">=", 700, tipo_op::xfx},
        {">>", 400, tipo_op::yfx},
        {"?-", 1200, tipo_op::fx},
        {"@<", 700, tipo_op::xfx},
        {"@=<", 700, tipo_op::xfx},
        {"@>", 700, tipo_op::xfx},
        {"@>=", 700, tipo_op::xfx},
        {"\\", 200, tipo_op::fy},
        {"\\+", 900, tipo_op::fy},
        {"\\/", 500, tipo_op::yfx},
        {"\\=", 700, tipo_op::xfx},
        {"\\==", 700, tipo_op::xfx},
        {"\\=@=", 700, tipo_op::xfx},
        {"^", 200, tipo_op::xfy},
        {"as", 700, tipo_op::xfx},
        {"discontiguous", 1150, tipo_op::fx},
        {"div", 400, tipo_op::yfx},
        {"dynamic", 1150, tipo_op::fx},
        {"initialization", 1150, tipo_op::fx},
        {"is", 700, tipo_op::xfx},
        {"meta_predicate", 1150, tipo_op::fx},
        {"mod", 400, tipo_op::yfx},
        {"module_transparent", 1150, tipo_op::fx},
        {"multifile", 1150, tipo_op::fx},
        {"public", 1150, tipo_op::fx},
        {"rdiv", 400, tipo_op::yfx},
        {"rem", 400, tipo_op::yfx},
        {"table", 1150, tipo_op::fx},
        {"thread_initialization", 1150, tipo_op::fx},
        {"thread_local", 1150, tipo_op::fx},
        {"volatile", 1150, tipo_op::fx},
        {"xor", 400, tipo_op::yfx},
        // The dot of dicts: every "."/2 is a list here, but the atom '.' is still bracketed as
        // an operand, as the system does.
        {".", 100, tipo_op::yfx},
    };
    operadores r;
    for (const auto& f : tabla) {
        if (f.nombre != nombre) continue;
        operador& o = (f.tipo == tipo_op::fx || f.tipo == tipo_op::fy) ? r.prefijo : r.infijo;
        o = {f.prioridad, f.tipo};
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// What the writer needs to know of an atom, worked out once per atom and thread.

enum class forma_atomo : std::uint8_t { token, entre_comillas };

// `listo` says whether the entry has been filled; `crudo` views the atom's own text, unquoted, and
// is what variable names are written from.
struct info_atomo {
    bool listo = false;
    forma_atomo forma = forma_atomo::token;
    bool es_coma = false;
    bool es_barra = false;
    bool es_menos = false;
    bool es_dolar_var = false;  // '$VAR'
    bool es_variable = false;   // a valid variable name, as '$VAR'(Name) shows it bare
    char32_t primero = sin_caracter;
    char32_t ultimo = sin_caracter;
    operadores ops;
    std::string texto;  // as the quoted writer writes it
    std::string_view crudo;
};

bool es_minuscula(char c) { return c >= 'a' && c <= 'z'; }
bool es_mayuscula(char c) { return c >= 'A' && c <= 'Z'; }
bool es_alfanumerico(char c) {
    return (ascii.clases[static_cast<unsigned char>(c)] & c_alfanumerico) != 0;
}
bool es_simbolo(char c) { return (ascii.clases[static_cast<unsigned char>(c)] & c_simbolo) != 0; }

// The quoted writer's decision for an ASCII atom.
bool necesita_comillas(std::string_view s) {
    if (s.empty()) return true;
    if (es_minuscula(s[0])) {
        for (const char c : s) {
            if (!es_alfanumerico(c)) return true;
        }
        return false;
    }
    if (es_simbolo(s[0])) {
        if (s == "." || s.starts_with("/*")) return true;
        for (const char c : s) {
            if (!es_simbolo(c)) return true;
        }
        return false;
    }
    if (s == "!" || s == ";" || s == "[]" || s == "{}") return false;
    return true;
}

// The body of a quoted atom or string: the quote itself and \ escaped, control characters as
// the writer's escapes.
void anadir_escapado(std::string& destino, std::string_view s, char comilla) {
    // Works byte by byte, so bytes of 0x80 and above pass through unchanged. Control bytes without
    // a letter escape become \x, then uppercase hex, then a closing backslash: 0x01 gives "\x1\"
    // and 0x7F gives "\x7F\".
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == static_cast<unsigned char>(comilla) || c == '\\') {
            destino += '\\';
            destino += ch;
            continue;
        }
        if (c >= 0x20 && c != 0x7F) {
            destino += ch;
            continue;
        }
        switch (c) {
            case 7:
                destino += "\\a";
                break;
            case '\b':
                destino += "\\b";
                break;
            case '\t':
                destino += "\\t";
                break;
            case '\n':
                destino += "\\n";
                break;
            case 11:
                destino += "\\v";
                break;
            case '\r':
                destino += "\\r";
                break;
            case '\f':
                destino += "\\f";
                break;
            default: {
                char hex[8];
                const auto r = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(c), 16);
                destino += "\\x";
                for (char* p = hex; p != r.ptr; ++p) {
                    destino += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
                }
                destino += '\\';
            }
        }
    }
}

// An uppercase letter or _ first, then only letters, digits and _; "_" alone qualifies.
bool nombre_de_variable_ascii(std::string_view s) {
    if (s.empty() || !(es_mayuscula(s[0]) || s[0] == '_')) return false;
    for (const char c : s) {
        if (!es_alfanumerico(c)) return false;
    }
    return true;
}

// For non-ASCII text the system's own quoted output is used. The atom counts as quoted when that
// output starts with a quote and differs from the raw text. It counts as a variable name when
// '$VAR'(atom) is written exactly as the raw text.
void preparar(info_atomo& info, atomo a) {
    info.crudo = a.texto();
    const std::string_view s = info.crudo;
    if (es_ascii(s)) {
        if (necesita_comillas(s)) {
            info.forma = forma_atomo::entre_comillas;
            info.texto.assign(1, '\'');
            anadir_escapado(info.texto, s, '\'');
            info.texto += '\'';
        } else {
            info.texto = s;
        }
        info.es_variable = nombre_de_variable_ascii(s);
    } else {
        info.texto = prolog::escribir_q(termino::de_atomo(a));
        if (info.texto.size() >= 2 && info.texto.front() == '\'' && info.texto != s) {
            info.forma = forma_atomo::entre_comillas;
        }
        const termino var[] = {termino::de_atomo(a)};
        const std::string como_var = prolog::escribir_q(termino::compuesto(internar("$VAR"), var));
        info.es_variable = como_var == s;
    }
    info.primero = primer_caracter(info.texto);
    info.ultimo = ultimo_caracter(info.texto);
    info.es_coma = s == ",";
    info.es_barra = s == "|";
    info.es_menos = s == "-";
    info.es_dolar_var = s == "$VAR";
    info.ops = buscar_operadores(s);
    info.listo = true;
}

// The table is indexed by atom id. It grows to at least id + 1 entries and at least doubles, so
// repeated growth stays cheap.
const info_atomo& info_de(atomo a) {
    // A deque: references handed out stay valid while the table grows.
    thread_local std::deque<info_atomo> tabla;
    if (a.id >= tabla.size()) tabla.resize(std::max<std::size_t>(a.id + 1, tabla.size() * 2));
    info_atomo& info = tabla[a.id];
    if (!info.listo) preparar(info, a);
    return info;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

// Shortest digits that read back to the same double, laid out as the Prolog system lays them:
// plain up to 15 integer digits, exponent form beyond and below 0.0001.
void anadir_flotante(std::string& destino, double d) {
    if (std::isinf(d)) {
        destino += d < 0 ? "-1.0Inf" : "1.0Inf";
        return;
    }
    if (std::isnan(d)) {
        // The payload shows as the mantissa of a number in [1, 2): the default NaN is 1.5NaN.
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | (std::uint64_t{0x3FF} << 52);
        double m;
        std::memcpy(&m, &bits, sizeof m);
        anadir_flotante(destino, m);
        destino += "NaN";
        return;
    }
    char buf[64];
    // Shortest round-trip digits in scientific form. The digits are collected without sign or
    // point, and the exponent is read after 'e', skipping a '+'.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool negativo = t.front() == '-';
    const std::size_t e = t.find('e');
    std::string cifras;
    for (std::size_t i = negativo ? 1 : 0; i < e; ++i) {
        if (t[i] != '.') cifras += t[i];
    }
    int exponente = 0;
    std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exponente);
    const int punto = exponente + 1;  // digits before the decimal point
    const int n = static_cast<int>(cifras.size());
    if (negativo) destino += '-';
    // With punto = exponent + 1: 0.001 ("1e-03", punto -2) gives "0.001" and 1e-5 (punto -4) gives
    // "1.0e-5". 123.45 (punto 3) gives "123.45", 1e14 (punto 15) gives "100000000000000.0" and
    // 1e15 (punto 16) gives "1.0e+15".
    if (punto <= 0) {
        if (punto <= -4) {
            destino += cifras[0];
            destino += '.';
            destino += n > 1 ? std::string_view(cifras).substr(1) : std::string_view("0");
            destino += 'e';
            destino += std::to_string(punto - 1);
        } else {
            destino += "0.";
            destino.append(static_cast<std::size_t>(-punto), '0');
            destino += cifras;
        }
    } else if (n > punto) {
        destino.append(cifras, 0, static_cast<std::size_t>(punto));
        destino += '.';
        destino.append(cifras, static_cast<std::size_t>(punto));
    } else if (punto > 15) {
        destino += cifras[0];
        destino += '.';
        destino += n > 1 ? std::string_view(cifras).substr(1) : std::string_view("0");
        destino += "e+";
        destino += std::to_string(punto - 1);
    } else {
        destino += cifras;
        destino.append(static_cast<std::size_t>(punto - n), '0');
        destino += ".0";
    }
}

// The name that '$VAR'(N) stands for: A..Z, then A1..Z1, ...; S_N for negative N.
std::string nombre_numerado(std::int64_t n) {
    // The system negates in 64 bits, so the smallest integer keeps its sign.
    if (n == std::numeric_limits<std::int64_t>::min()) return "S_" + std::to_string(n);
    // For example, 0 gives "A", 25 gives "Z", 26 gives "A1", 27 gives "B1" and -3 gives "S_3".
    if (n < 0) return "S_" + std::to_string(-n);
    std::string s(1, static_cast<char>('A' + n % 26));
    if (n / 26 > 0) s += std::to_string(n / 26);
    return s;
}

// Big integers are parsed from their text. A value outside 64 bits fails the parse and returns
// false, so the caller writes the term as it stands.
bool entero_64(termino t, std::int64_t& valor) {
    if (t.es_entero_pequeno()) {
        valor = t.valor_entero();
        return true;
    }
    if (!t.es_entero()) return false;
    const std::string texto = t.texto_entero();
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return r.ec == std::errc() && r.ptr == texto.data() + texto.size();
}

// ---------------------------------------------------------------------------------------------
// The writer. Work is kept on an explicit stack so that terms nested a hundred thousand levels
// deep cost heap, not C stack.

enum class tarea_tipo : std::uint8_t {
    termino,          // write `t` at priority `n`; `arg_op` when it is an operator's argument
    caracter,         // the character `n`, glued
    cola_lista,       // the rest of a list whose tail is `t`
    argumentos,       // argument `n` onward of the compound `t`
    operador_infijo,  // the infix operator of `t`
};

// `n` holds a priority, a character or an argument index, depending on `tipo`.
struct tarea {
    termino t;
    std::uint32_t n = 0;
    tarea_tipo tipo = tarea_tipo::termino;
    bool arg_op = false;
};

// Marks left by an operator on the last character, as the system's writer keeps them: they
// decide the space before the next token.
enum marca : std::uint8_t { m_signo = 1, m_prefijo = 2, m_infijo = 4 };

// Appends to `destino`. The last character starts as "nothing", so the first token never gets a
// leading space.
class escritor {
public:
    escritor(std::string& destino, std::span<const entrada_nombre> nombres,
             std::vector<tarea>& pila)
        : m_destino(destino), m_nombres(nombres), m_pila(pila) {}

    // Runs only the tasks above `base`, so the same stack can serve several calls in a row;
    // escribir_sustitucion relies on this.
    void escribir(termino t, int prioridad, bool arg_op = false) {
        const std::size_t base = m_pila.size();
        empujar(t, prioridad, arg_op);
        while (m_pila.size() > base) {
            const tarea x = m_pila.back();
            m_pila.pop_back();
            ejecutar(x);
        }
    }

    // A token whose first and last characters are given: a space first where the two would
    // otherwise read as one token. True when that space was written.
    bool token(std::string_view texto, char32_t primero, char32_t ultimo) {
        const bool espacio = hace_falta_espacio(primero);
        if (espacio) m_destino += ' ';
        m_destino += texto;
        m_ultimo = ultimo;
        m_marcas = 0;
        return espacio;
    }
    // Needs non-empty text; the first and last bytes stand for the characters.
    bool token_ascii(std::string_view texto) {
        return token(texto, static_cast<unsigned char>(texto.front()),
                     static_cast<unsigned char>(texto.back()));
    }
    // Writes without the space check and clears any operator marks.
    void pegado(char c) {
        m_destino += c;
        m_ultimo = static_cast<unsigned char>(c);
        m_marcas = 0;
    }
    void marcar(std::uint8_t m) { m_marcas |= m; }

    bool atomo_escrito(const info_atomo& info) {
        return token(info.texto, info.primero, info.ultimo);
    }

    // Variable names are written raw, never quoted.
    void nombre_variable(termino v) {
        const atomo a = a_valor(m_nombres, v);
        const info_atomo& info = info_de(a);
        token(info.crudo, primer_caracter(info.crudo), ultimo_caracter(info.crudo));
    }

private:
    // Operator marks come first. After a minus sign, a digit or symbol is spaced off, so "- 1" is
    // not read as a negative number. After a prefix operator, "(" or "{" is spaced so it does not
    // read as a call; after an infix operator, "(" is glued. Otherwise a space goes between two
    // alphanumerics or two symbols, before "(" after anything but punctuation, before a quote
    // after a digit, and between two equal quotes. For example, "a" then "b" gives "a b", and "="
    // then "-" gives "= -".
    bool hace_falta_espacio(char32_t c) {
        if (m_ultimo == sin_caracter) return false;
        const std::uint8_t cc = clase_de(c);
        if ((m_marcas & m_signo) && (cc & (c_digito | c_simbolo))) return true;
        if ((m_marcas & m_prefijo) && (c == '(' || c == '{')) return true;
        if ((m_marcas & m_infijo) && c == '(') return false;
        m_marcas = 0;
        const std::uint8_t cu = clase_de(m_ultimo);
        return ((cu & cc & c_alfanumerico) != 0) || ((cu & cc & c_simbolo) != 0) ||
               (c == '(' && !(cu & c_puntuacion)) || (c == '\'' && (cu & c_digito)) ||
               ((c == '\'' || c == '"') && m_ultimo == c);
    }

    void empujar(termino t, int prioridad, bool arg_op) {
        m_pila.push_back({t, static_cast<std::uint32_t>(prioridad), tarea_tipo::termino, arg_op});
    }
    void empujar_caracter(char c) {
        m_pila.push_back({termino(), static_cast<unsigned char>(c), tarea_tipo::caracter, false});
    }

    void ejecutar(const tarea& x) {
        switch (x.tipo) {
            case tarea_tipo::termino:
                termino_(x.t, static_cast<int>(x.n), x.arg_op);
                return;
            case tarea_tipo::caracter:
                pegado(static_cast<char>(x.n));
                return;
            case tarea_tipo::cola_lista:
                cola_lista(x.t);
                return;
            case tarea_tipo::argumentos:
                argumentos(x.t, x.n);
                return;
            case tarea_tipo::operador_infijo:
                operador_infijo(x.t);
                return;
        }
    }

    void termino_(termino t, int prioridad, bool arg_op) {
        switch (t.clase()) {
            case clase_termino::variable:
                nombre_variable(t);
                return;
            // The bracketed form is used only for an operator atom standing as an operator's
            // argument; elsewhere the atom is written alone.
            case clase_termino::atomo: {
                const info_atomo& info = info_de(t.valor_atomo());
                // An operator standing as an operand is bracketed, so that - (-) reads back.
                if (arg_op && (info.ops.prefijo.prioridad > 0 || info.ops.infijo.prioridad > 0)) {
                    token_ascii("(");
                    atomo_escrito(info);
                    pegado(')');
                } else {
                    atomo_escrito(info);
                }
                return;
            }
            case clase_termino::entero: {
                // Negative integers start with "-", a symbol, so the space rules separate them
                // from a preceding symbol.
                if (t.es_entero_pequeno()) {
                    char buf[24];
                    const auto r = std::to_chars(buf, buf + sizeof buf, t.valor_entero());
                    token_ascii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
                } else {
                    token_ascii(t.texto_entero());
                }
                return;
            }
            case clase_termino::flotante: {
                std::string texto;
                anadir_flotante(texto, t.valor_flotante());
                token_ascii(texto);
                return;
            }
            case clase_termino::cadena: {
                // Strings are written without the token check, as the system does.
                const std::string_view s = t.valor_cadena();
                if (es_ascii(s)) {
                    m_destino += '"';
                    anadir_escapado(m_destino, s, '"');
                    m_destino += '"';
                } else {
                    m_destino += prolog::escribir_q(t);
                }
                // Setting the last character to '"' makes a string that directly follows get a
                // space before its opening quote.
                m_ultimo = '"';
                m_marcas = 0;
                return;
            }
            case clase_termino::compuesto:
                compuesto(t, prioridad);
                return;
        }
    }

    // The stack is last-in-first-out, so each closing piece is pushed before the argument that
    // comes ahead of it. '$VAR' forms are tried first; if variable_numerada declines, the term
    // falls through and is written normally.
    void compuesto(termino t, int prioridad) {
        const atomo nombre = t.nombre();
        const std::size_t aridad = t.aridad();
        const info_atomo& info = info_de(nombre);
        if (aridad == 1 && info.es_dolar_var && variable_numerada(t.argumento(0))) return;
        if (aridad == 1 && nombre == atomos::llaves()) {
            token_ascii("{");
            empujar_caracter('}');
            empujar(t.argumento(0), 1200, false);
            return;
        }
        if (aridad == 2 && nombre == atomos::punto()) {
            // List elements sit at 999, below the comma's 1000, so a comma inside an element gets
            // brackets.
            pegado('[');
            m_pila.push_back({t.argumento(1), 0, tarea_tipo::cola_lista, false});
            empujar(t.argumento(0), 999, false);
            return;
        }
        // A one-argument term whose name is only an infix operator falls through to the canonical
        // form. fx lowers the argument's priority by one and fy keeps it.
        if (aridad == 1 && info.ops.prefijo.prioridad > 0) {
            const operador op = info.ops.prefijo;
            const bool parentesis = op.prioridad > prioridad;
            if (parentesis) {
                token_ascii("(");
                empujar_caracter(')');
            }
            atomo_escrito(info);
            marcar(m_prefijo | (info.es_menos ? m_signo : 0));
            empujar(t.argumento(0), op.tipo == tipo_op::fx ? op.prioridad - 1 : op.prioridad, true);
            return;
        }
        // For example, with 1-2-3 (yfx 500), the left side -(1,2) is written at 500 and needs no
        // brackets, giving "1-2-3". A right side 2-3 is written at 499 and gives "1-(2-3)".
        if (aridad == 2 && info.ops.infijo.prioridad > 0) {
            const operador op = info.ops.infijo;
            const bool parentesis = op.prioridad > prioridad;
            if (parentesis) {
                token_ascii("(");
                empujar_caracter(')');
            }
            empujar(t.argumento(1), op.tipo == tipo_op::xfy ? op.prioridad : op.prioridad - 1,
                    true);
            m_pila.push_back({t, 0, tarea_tipo::operador_infijo, false});
            empujar(t.argumento(0), op.tipo == tipo_op::yfx ? op.prioridad : op.prioridad - 1,
                    true);
            return;
        }
        // As a functor name, [] is an ordinary atom and needs its quotes.
        if (nombre == atomos::vacio()) {
            token_ascii("'[]'");
        } else {
            atomo_escrito(info);
        }
        // The "(" is glued straight to the name. Arguments are written at 999; argument 0 goes
        // first and the argumentos task carries on from 1.
        pegado('(');
        m_pila.push_back({t, 1, tarea_tipo::argumentos, false});
        empujar(t.argumento(0), 999, false);
    }

    // The comma and bar are glued with no spaces. Any other operator gets a space after it only
    // when a space was needed before it: "1 is 2" but "a=b".
    void operador_infijo(termino t) {
        const info_atomo& info = info_de(t.nombre());
        if (info.es_coma) {
            pegado(',');
        } else if (info.es_barra) {
            pegado('|');
        } else if (atomo_escrito(info)) {
            pegado(' ');
        }
        marcar(m_infijo);
    }

    // For example, [a|b] writes "[", then a, then this task finds the tail b and writes "|b]".
    void cola_lista(termino cola) {
        if (cola.es_atomo(atomos::vacio())) {
            pegado(']');
        } else if (es_lista_no_vacia(cola)) {
            pegado(',');
            m_pila.push_back({cola.argumento(1), 0, tarea_tipo::cola_lista, false});
            empujar(cola.argumento(0), 999, false);
        } else {
            pegado('|');
            empujar_caracter(']');
            empujar(cola, 999, false);
        }
    }

    // When the index reaches the arity, the closing bracket is written; otherwise a comma, then
    // the next argument.
    void argumentos(termino t, std::uint32_t i) {
        if (i == t.aridad()) {
            pegado(')');
            return;
        }
        pegado(',');
        m_pila.push_back({t, i + 1, tarea_tipo::argumentos, false});
        empujar(t.argumento(i), 999, false);
    }

    // '$VAR'(N) and '$VAR'('Name') as the writer shows them under numbervars(true).
    bool variable_numerada(termino a) {
        std::int64_t n;
        if (entero_64(a, n)) {
            token_ascii(nombre_numerado(n));
            return true;
        }
        if (a.es_atomo()) {
            const info_atomo& info = info_de(a.valor_atomo());
            if (!info.es_variable) return false;
            token(info.crudo, primer_caracter(info.crudo), ultimo_caracter(info.crudo));
            return true;
        }
        return false;
    }

    std::string& m_destino;
    std::span<const entrada_nombre> m_nombres;
    std::vector<tarea>& m_pila;
    char32_t m_ultimo = sin_caracter;
    std::uint8_t m_marcas = 0;
};

// One work stack per thread, reused from text to text; a nested call (none is expected) gets
// a fresh one.
struct pila_prestada {
    // The outermost borrower takes the thread's shared stack and empties it. A borrower that finds
    // it taken works on its own empty local stack instead.
    pila_prestada() {
        if (!s_ocupada) {
            s_ocupada = true;
            m_propia = false;
            s_pila.clear();
        }
    }
    // Only the borrower that took the shared stack releases it.
    ~pila_prestada() {
        if (!m_propia) s_ocupada = false;
    }
    std::vector<tarea>& pila() { return m_propia ? m_local : s_pila; }

private:
    bool m_propia = true;
    std::vector<tarea> m_local;
    static thread_local std::vector<tarea> s_pila;
    static thread_local bool s_ocupada;
};
thread_local std::vector<tarea> pila_prestada::s_pila;
thread_local bool pila_prestada::s_ocupada = false;

void exigir_termino(termino t) {
    if (t.es_nulo()) throw std::invalid_argument("an unset term has no text");
}

}  // namespace

// Variables are matched by identity (mismo) and the first matching entry wins.
atomo a_valor(std::span<const entrada_nombre> nombres, termino variable) {
    for (const auto& e : nombres) {
        if (e.variable.mismo(variable)) return e.nombre;
    }
    throw error_sin_nombre(variable.id_variable());
}

// Appends rather than replaces, at priority 1200, so any term is written without outer brackets.
void escribir(std::string& destino, termino t, std::span<const entrada_nombre> nombres) {
    exigir_termino(t);
    pila_prestada p;
    escritor(destino, nombres, p.pila()).escribir(t, 1200);
}

std::string a_atomico(termino t, std::span<const entrada_nombre> nombres) {
    std::string texto;
    escribir(texto, t, nombres);
    return texto;
}

std::vector<std::string> sust_var(std::span<const termino> terminos,
                                  std::span<const entrada_nombre> nombres) {
    std::vector<std::string> textos;
    textos.reserve(terminos.size());
    for (const termino t : terminos) textos.push_back(a_atomico(t, nombres));
    return textos;
}

// Builds the bindings as a right-nested ','/2 of '/'(Var, Value) pairs, from the last to the
// first, inside {}/1. For example, X=a, Y=b gives {','(X/a, Y/b)}; an empty list gives the atom
// {}.
termino a_sust(std::span<const ligadura> s) {
    if (s.empty()) return termino::de_atomo(atomos::llaves());
    termino conjuncion;
    for (std::size_t i = s.size(); i-- > 0;) {
        const termino ligadura_[] = {s[i].variable, s[i].valor};
        const termino par = termino::compuesto(atomos::barra(), ligadura_);
        const termino pareja[] = {par, conjuncion};
        conjuncion = i + 1 == s.size() ? par : termino::compuesto(atomos::coma(), pareja);
    }
    const termino contenido[] = {conjuncion};
    return termino::compuesto(atomos::llaves(), contenido);
}

// One escritor writes every binding, so spacing carries over from one binding to the next.
// Variables on the left are named directly; any other left side is written as an operator
// argument. A binding after the first gets a glued comma and an infix mark. For example,
// "{X/a,Y/f(b)}".
void escribir_sustitucion(std::string& destino, std::span<const ligadura> s,
                          std::span<const entrada_nombre> nombres) {
    if (s.empty()) {
        destino += "{}";
        return;
    }
    // {X1/T1,X2/T2}: the bindings sit at priority 999 in the conjunction, their terms at 399
    // right of the slash (yfx 400).
    pila_prestada p;
    escritor e(destino, nombres, p.pila());
    e.token_ascii("{");
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
            e.pegado(',');
            e.marcar(m_infijo);
        }
        // Text appended before an unset term is met stays in `destino` when the exception leaves.
        exigir_termino(s[i].variable);
        exigir_termino(s[i].valor);
        if (s[i].variable.es_variable()) {
            e.nombre_variable(s[i].variable);
        } else {
            e.escribir(s[i].variable, 400, true);
        }
        e.token_ascii("/");
        e.marcar(m_infijo);
        e.escribir(s[i].valor, 399, true);
    }
    e.pegado('}');
}

std::string a_sustitucion(std::span<const ligadura> s, std::span<const entrada_nombre> nombres) {
    std::string texto;
    escribir_sustitucion(texto, s, nombres);
    return texto;
}

}  // namespace quilvar
