/*
 * Checks that a_atomico writes terms exactly as the Prolog system's writeq does. It covers
 * hand-written cases read from Prolog text, variable names that are not variable-shaped, missing
 * names that must throw, substitutions written as braces, very deep terms and long lists, and
 * random terms and floats compared one by one with prolog::escribir_q. texto_leido links the
 * reader, completar_nv, both writers and the expected strings. The generador draws terms from a
 * fixed seed, so every run sees the same sequence.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "logica/a_atomico.h"
#include "logica/hbvs.h"
#include "logica/prolog.h"

namespace quilvar {
namespace {

// A makes an atom and C a compound from a functor name and its arguments, to keep the case tables
// short.
termino A(std::string_view s) { return termino::de_atomo(s); }
termino C(std::string_view f, std::initializer_list<termino> args) {
    return termino::compuesto(f, args);
}

// The text of a term read from Prolog text, its variables named as the reader named them and
// the anonymous ones _A, _B, ... as loading names them.
// The system's writeq must agree, so that the expected texts are its own.
std::string texto_leido(std::string_view fuente) {
    // An empty result means the reader found no term, and the marker text makes such a case fail
    // visibly instead of crashing.
    const auto leido = prolog::leer_texto(fuente);
    if (!leido) return "<end of file>";
    // Names are completed before either writer runs, since a variable with no entry makes
    // a_atomico throw error_sin_nombre, as the SinNombreFalla test shows.
    const lista_nombres nombres = completar_nv(leido->t, leido->nombres);
    std::string texto = a_atomico(leido->t, nombres);
    const std::string suyo = prolog::escribir_q(leido->t, nombres);
    // On disagreement the writeq text is appended, so a failing EXPECT_EQ shows both outputs, and
    // a passing case proves both writers produced the expected string.
    if (texto != suyo) texto += " <> writeq " + suyo;
    return texto;
}

// One written case: Prolog source ending in a full stop, and the exact text a_atomico must give
// for it.
struct caso {
    const char* fuente;
    const char* esperado;
};

// Spaces appear only where tokens would otherwise merge or change meaning. For example, "a- -1"
// keeps the minus and the negative integer apart, and "- 1" tells -(1) from the integer -1.
// '$VAR'(N) is written with the letter N mod 26 and the suffix N div 26: 27 gives letter 1, B, and
// suffix 1, so B1.
TEST(AAtomico, CasosEscritos) {
    const caso casos[] = {
        {"p(X, 'hello world').", "p(X,'hello world')"},
        {"X is Y + 1.", "X is Y+1"},
        {"[a, b | T].", "[a,b|T]"},
        {"q(X, _).", "q(X,_A)"},
        {"app(X, Y, [a]).", "app(X,Y,[a])"},
        {"app([H|T], L, [H|R]).", "app([H|T],L,[H|R])"},
        {"f(X1, X12, g(X12, X1)).", "f(X1,X12,g(X12,X1))"},
        {"{X/(A+1)}.", "{X/(A+1)}"},
        {"a - (-1).", "a- -1"},
        {"-(1).", "- 1"},
        {"-(-(1)).", "- - 1"},
        {"- a.", "-a"},
        {"-(-(a)).", "- -a"},
        {"f((a:-b)).", "f((a:-b))"},
        {"1.0e10.", "10000000000.0"},
        {"1.0e15.", "1.0e+15"},
        {"1.0e-5.", "1.0e-5"},
        {"0.0001.", "0.0001"},
        {"-0.0.", "-0.0"},
        {"123456789012345678901234567890.", "123456789012345678901234567890"},
        {"-123456789012345678901234567890.", "-123456789012345678901234567890"},
        {"\"say \\\"hi\\\"\\n\".", "\"say \\\"hi\\\"\\n\""},
        {"'it''s'.", "'it\\'s'"},
        {"[].", "[]"},
        {"'[]'(a).", "'[]'(a)"},
        {"'{}'(a, b).", "{}(a,b)"},
        {"f('.', - '.').", "f('.',- ('.'))"},
        {"{}.", "{}"},
        {"f(!, ;, ',', '|', [], {}).", "f(!,;,',','|',[],{})"},
        {"- (-).", "- (-)"},
        {"f(-, +).", "f(-,+)"},
        {"1 - (-).", "1-(-)"},
        {"\\+ (a, b).", "\\+ (a,b)"},
        {"(a :- b, c ; d -> e).", "a:-b,c;d->e"},
        {"f((a, b)).", "f((a,b))"},
        {"1 rem 2 mod 3.", "1 rem 2 mod 3"},
        {"f(x) xor y.", "f(x)xor y"},
        {"X = 'A'.", "X='A'"},
        {"(- 1)^2.", "(- 1)^2"},
        {"(-1)^2.", "-1^2"},
        {"2 ^ -1.", "2^ -1"},
        {"- (a + b).", "- (a+b)"},
        {"- {a}.", "- {a}"},
        {"dynamic((a, b)).", "dynamic a,b"},
        {"'$VAR'(1).", "B"},
        {"'$VAR'(27).", "B1"},
        {"'$VAR'(-3).", "S_3"},
        {"'$VAR'('Foo').", "Foo"},
        {"'$VAR'(foo).", "'$VAR'(foo)"},
        {"'hello'(world).", "hello(world)"},
        {"'Hello'(world).", "'Hello'(world)"},
        {"[a|b].", "[a|b]"},
        {"'/*'.", "'/*'"},
        {"'.'.", "'.'"},
        {"a* (b:-c).", "a*(b:-c)"},
        {"1.5NaN.", "1.5NaN"},
        {"inf.", "inf"},
        {"X is inf.", "X is inf"},
    };
    // Streaming the source into the message names the failing input among the many cases.
    for (const auto& c : casos) EXPECT_EQ(texto_leido(c.fuente), c.esperado) << c.fuente;
}

TEST(AAtomico, NombresQueNoSonDeVariableSeEscribenTalCual) {
    // Loading names the 27th unnamed variable _[ and the writer must show it as it stands.
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    const lista_nombres nombres{{internar("_["), x}, {internar("_Z"), y}};
    // The minus binds directly to _[ with no space, and the name is kept as given rather than
    // requoted.
    EXPECT_EQ(a_atomico(C("p", {x, y, C("-", {x})}), nombres), "p(_[,_Z,-_[)");
    EXPECT_EQ(a_atomico(C("=", {x, y}), nombres), "_[=_Z");
    // A substitution pairs a variable with its term; a_sustitucion writes each pair as Var/Term
    // inside braces.
    const sustitucion s{{x, y}};
    EXPECT_EQ(a_sustitucion(s, nombres), "{_[/_Z}");
}

TEST(AAtomico, SinNombreFalla) {
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    const lista_nombres nombres{{internar("X"), x}};
    // Each of the three calls meets a variable with no entry: inside a compound, alone with an
    // empty list, and on the left of a substitution pair.
    EXPECT_THROW((void)a_atomico(C("f", {x, y}), nombres), error_sin_nombre);
    EXPECT_THROW((void)a_atomico(y, {}), error_sin_nombre);
    EXPECT_THROW((void)a_sustitucion(sustitucion{{y, A("a")}}, nombres), error_sin_nombre);
    // A default-constructed termino is rejected as an invalid argument, not as a naming error.
    EXPECT_THROW((void)a_atomico(termino(), nombres), std::invalid_argument);
    // The first entry of a variable wins; a later entry for the same variable is never seen.
    const lista_nombres dobles{{internar("Primero"), x}, {internar("Segundo"), x}};
    EXPECT_EQ(a_atomico(x, dobles), "Primero");
    // After an error the next text starts clean.
    EXPECT_EQ(a_atomico(C("-", {A("a")}), nombres), "-a");
}

// The right side of each pair is written as the right argument of yfx /, priority 400. So A+1,
// a*b, a/b, a,b and a is b get brackets, a^b (200) does not, and bare operator atoms such as - are
// bracketed.
TEST(AAtomico, Sustituciones) {
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    const termino a = termino::variable_nueva(), t1 = termino::variable_nueva();
    const lista_nombres nombres{
        {internar("X"), x}, {internar("Y"), y}, {internar("A"), a}, {internar("T1"), t1}};
    struct caso_s {
        sustitucion s;
        const char* esperado;
    };
    const caso_s casos[] = {
        {{}, "{}"},
        {{{x, y}, {y, y}}, "{X/Y,Y/Y}"},
        {{{x, C("+", {a, termino::de_entero(1)})}}, "{X/(A+1)}"},
        {{{x, termino::lista(std::vector<termino>{A("a")}, t1)}, {y, A("[]")}}, "{X/[a|T1],Y/[]}"},
        {{{x, A("-")}, {y, termino::de_entero(-1)}}, "{X/(-),Y/ -1}"},
        {{{x, C("/", {A("a"), A("b")})}}, "{X/(a/b)}"},
        {{{x, C("*", {A("a"), A("b")})}}, "{X/(a*b)}"},
        {{{x, C("^", {A("a"), A("b")})}}, "{X/a^b}"},
        {{{x, C(",", {A("a"), A("b")})}}, "{X/(a,b)}"},
        {{{x, C("-", {termino::de_entero(1)})}}, "{X/ - 1}"},
        {{{x, C("is", {A("a"), A("b")})}}, "{X/(a is b)}"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(a_sustitucion(c.s, nombres), c.esperado);
        // The direct writing and the written term agree, and the Prolog system agrees too.
        EXPECT_EQ(a_atomico(a_sust(c.s), nombres), c.esperado);
        EXPECT_EQ(prolog::escribir_q(a_sust(c.s), nombres), c.esperado);
    }
}

TEST(AAtomico, TerminosProfundosYListasLargas) {
    // With 100000 levels, every shape below is far deeper than the case table reaches.
    constexpr int n = 100000;
    const termino x = termino::variable_nueva();
    const lista_nombres nombres{{internar("X"), x}};
    {
        termino t = x;
        for (int i = 0; i < n; ++i) t = C("f", {t});
        const std::string s = a_atomico(t, nombres);
        std::string esperado;
        for (int i = 0; i < n; ++i) esperado += "f(";
        esperado += 'X';
        esperado.append(n, ')');
        EXPECT_EQ(s, esperado);
    }
    {
        termino t = A("a");
        for (int i = 0; i < n; ++i) t = C("-", {t});
        const std::string s = a_atomico(t, nombres);
        std::string esperado;
        // Prefix minuses are separated by a space, except that the last one touches the atom: for
        // n = 2 this gives "- -a", as in the case table.
        for (int i = 0; i < n; ++i) esperado += i + 1 < n ? "- " : "-";
        esperado += 'a';
        EXPECT_EQ(s, esperado);
    }
    {
        // Right-nested xfy and left-nested yfx need no brackets; the other way round they do.
        termino derecha = x, izquierda = x;
        for (int i = 0; i < n; ++i) {
            derecha = C(",", {A("a"), derecha});
            izquierda = C("-", {izquierda, A("a")});
        }
        std::string esperado_d, esperado_i = "X";
        // Right-nested commas need no brackets, giving "a," n times, then X.
        for (int i = 0; i < n; ++i) esperado_d += "a,";
        esperado_d += 'X';
        for (int i = 0; i < n; ++i) esperado_i += "-a";
        EXPECT_EQ(a_atomico(derecha, nombres), esperado_d);
        EXPECT_EQ(a_atomico(izquierda, nombres), esperado_i);
        termino mal = x;
        for (int i = 0; i < n; ++i) mal = C("-", {A("a"), mal});
        const std::string s = a_atomico(mal, nombres);
        // Left argument of yfx - bracketed at each inner level: the outermost level gives "a-"
        // (2), each of the n-1 inner levels gives "(a-" and ")" (4), and X gives 1, so 2 + 4(n-1)
        // + 1 = 4n - 1.
        EXPECT_EQ(s.size(), 4u * n - 1);
        EXPECT_TRUE(s.starts_with("a-(a-(")) << s.substr(0, 20);
    }
    {
        std::vector<termino> elementos(n, termino::de_entero(7));
        const std::string s = a_atomico(termino::lista(elementos, x), nombres);
        // "[" + n sevens + (n-1) commas + "|X]" = 1 + n + n-1 + 3 = 2n + 3.
        EXPECT_EQ(s.size(), 2u * n + 3);
        EXPECT_TRUE(s.ends_with(",7|X]"));
        // Deep nesting inside a long list.
        termino t = x;
        for (int i = 0; i < n; ++i) t = termino::lista(std::vector<termino>{t});
        const std::string l = a_atomico(t, nombres);
        // n opening brackets, X, and n closing brackets give 2n + 1.
        EXPECT_EQ(l.size(), 2u * n + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Against the Prolog system's own writer, on generated terms.

class generador {
public:
    // The ten variables carry names of many shapes, including ones starting with an underscore and
    // a non-ASCII one. The public nombres list is handed to both writers, so every generated
    // variable has a name.
    explicit generador(std::uint32_t semilla) : m_azar(semilla) {
        for (const char* n : {"X", "Y", "Z", "A1", "_G", "_A", "Long_name", "X12", "X1", "Ñu"}) {
            const termino v = termino::variable_nueva();
            m_variables.push_back(v);
            nombres.push_back({internar(n), v});
        }
    }

    // At depth 0 or below, r ranges over 0..5, giving only leaves. Otherwise r ranges over 0..15:
    // 6–8 infix, 9–10 prefix, 11 lists, 12 braces, 13 '$VAR' forms, and 14–15 ordinary compounds.
    // Each recursive call lowers the depth, so terms stay bounded.
    termino termino_(int profundidad) {
        const int r = uno(profundidad <= 0 ? 6 : 16);
        switch (r) {
            case 0:
                return m_variables[uno(static_cast<int>(m_variables.size()))];
            case 1:
            case 2:
                return A(elegir(atomos_()));
            case 3:
                return entero();
            case 4:
                return flotante();
            case 5:
                return cadena();
            case 6:
            case 7:
            case 8: {
                const auto& ops = infijos();
                return C(elegir(ops), {termino_(profundidad - 1), termino_(profundidad - 1)});
            }
            case 9:
            case 10:
                return C(elegir(prefijos()), {termino_(profundidad - 1)});
            case 11: {
                // One to four elements; the tail is an arbitrary term one time in three, so
                // improper lists also appear.
                std::vector<termino> elementos(static_cast<std::size_t>(uno(4) + 1));
                for (auto& e : elementos) e = termino_(profundidad - 1);
                const termino cola = uno(3) == 0 ? termino_(profundidad - 1) : lista_vacia();
                return termino::lista(elementos, cola);
            }
            case 12:
                return C("{}", {termino_(profundidad - 1)});
            case 13: {
                switch (uno(4)) {
                    case 0:
                        // uno(80) - 5 spans -5..74, so negative numbers and multi-letter names
                        // both occur.
                        return C("$VAR", {termino::de_entero(uno(80) - 5)});
                    case 1:
                        return C("$VAR", {A(elegir({"Foo", "_x", "foo", "_[", "x y"}))});
                    case 2:
                        return C("$VAR", {termino_(profundidad - 1)});
                    default:
                        // '$VAR' with two arguments must not be treated as a variable name.
                        return C("$VAR", {A("A"), A("B")});
                }
            }
            default: {
                // One to three arguments. One time in three the functor comes from the atom table,
                // which includes operator names.
                std::vector<termino> args(static_cast<std::size_t>(uno(3) + 1));
                for (auto& a : args) a = termino_(profundidad - 1);
                const std::string_view f =
                    uno(3) == 0 ? elegir(atomos_()) : elegir({"f", "g", "h"});
                // An operator name with the wrong arity is written in canonical form.
                return termino::compuesto(internar(f), args);
            }
        }
    }

    lista_nombres nombres;

private:
    // Gives a uniform integer in [0, n-1], so n must be at least 1.
    int uno(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_azar); }
    template <typename L>
    std::string_view elegir(const L& l) {
        // Picks a uniformly chosen element of any sized container with random-access iterators.
        return *(std::begin(l) + uno(static_cast<int>(std::size(l))));
    }
    std::string_view elegir(std::initializer_list<std::string_view> l) {
        return *(l.begin() + uno(static_cast<int>(l.size())));
    }

    static const std::vector<std::string_view>& infijos() {
        static const std::vector<std::string_view> v{
            ",",   "|",    "*",     "**", "*->", "+",   "-",  "-->", "->",   "/",   "//",  "/\\",
            ":",   ":-",   ":<",    ":=", ";",   "<",   "<<", "=",   "=..",  "=:=", "=<",  "==",
            "=>",  "=@=",  "=\\=",  ">",  ">:<", ">=",  ">>", "@<",  "@=<",  "@>",  "@>=", "\\/",
            "\\=", "\\==", "\\=@=", "^",  "as",  "div", "is", "mod", "rdiv", "rem", "xor"};
        return v;
    }
    static const std::vector<std::string_view>& prefijos() {
        // The repeated "-" and "\\+" entries raise their chances, and f and 'quoted' add arity-one
        // functors.
        static const std::vector<std::string_view> v{"$",
                                                     "+",
                                                     "-",
                                                     ":-",
                                                     "?-",
                                                     "\\",
                                                     "\\+",
                                                     "dynamic",
                                                     "discontiguous",
                                                     "table",
                                                     "initialization",
                                                     "-",
                                                     "-",
                                                     "\\+",
                                                     "f",
                                                     "'quoted'"};
        return v;
    }
    static const std::vector<std::string_view>& atomos_() {
        // Atoms chosen to exercise quoting: solo and punctuation characters, capital or underscore
        // starts, spaces, escapes, control bytes, non-ASCII letters and symbols, and digit-like
        // names.
        static const std::vector<std::string_view> v{
            "a",    "b",       "foo",  "fooBar",      "f_1", "[]",   "{}",   "!",     ";",
            ",",    "|",       "+",    "-",           "*",   "\\+",  ":-",   "-->",   "is",
            "mod",  "dynamic", "$",    "=..",         "#",   "&",    "@",    "::",    "..",
            "A",    "Hello",   "_x",   "hello world", "",    "it's", "a\\b", "\n",    "tab\there",
            "\x01", "\x7f",    "1a",   ".",           "/*",  "/**/", "é",    "ñandú", "É",
            "aÉ",   "×",       "→",    "α",           "a→",  "λx",   "x.y",  "[",     "]",
            "{",    "}",       "(",    "'",           "\"",  "`",    "a`b",  "%",     "^",
            "~",    "?",       "true", "x",           "-1",  "1"};
        return v;
    }

    termino entero() {
        // Small and negative values, both int64 limits, and integers too large for 64 bits built
        // from text.
        switch (uno(6)) {
            case 0:
                return termino::de_entero(uno(10));
            case 1:
                return termino::de_entero(-uno(1000));
            case 2:
                return termino::de_entero(std::numeric_limits<std::int64_t>::max());
            case 3:
                return termino::de_entero(std::numeric_limits<std::int64_t>::min());
            case 4:
                return termino::de_entero_texto("-98765432109876543210987654321");
            default:
                return termino::de_entero_texto("123456789012345678901234567890");
        }
    }
    termino flotante() {
        // Includes both zeros, values around 1e15 and 1e16 where the case table shows the notation
        // changing, the smallest subnormal, the largest finite double, and both infinities from
        // overflowing products.
        static const double bonitos[] = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.0,
                                         0.1,
                                         1.0e10,
                                         1.0e15,
                                         1.0e16,
                                         1.0e14,
                                         1.0e-4,
                                         1.0e-5,
                                         123.456,
                                         1.0e22,
                                         1.0e100,
                                         5.0e-324,
                                         2.5e-5,
                                         0.000123,
                                         1.7976931348623157e308,
                                         0.30000000000000004,
                                         -2.5,
                                         1.0e300 * 1.0e300,
                                         -1.0e300 * 1.0e300};
        if (uno(2) == 0) return termino::de_flotante(bonitos[uno(std::size(bonitos))]);
        double d;
        // NaN bit patterns are drawn again, so only non-NaN values reach the writers.
        do {
            d = std::bit_cast<double>(std::uniform_int_distribution<std::uint64_t>()(m_azar));
        } while (std::isnan(d));
        // Values of every magnitude, and short decimals that must stay short.
        if (uno(2) == 0) d = std::round(d) / std::pow(10.0, uno(8));
        // A random value that is infinite stays infinite after rounding and division. It is
        // replaced by a multiple of 1/8 in 0..124.875, which a double holds exactly.
        if (!std::isfinite(d)) d = uno(1000) / 8.0;
        return termino::de_flotante(d);
    }
    termino cadena() {
        return termino::de_cadena(
            elegir({"", "abc", "say \"hi\"", "it's", "a\\b", "line\nnext", "\t\x01\x7f", "ñandú",
                    "é\x01", "emoji 😀", "\xc2\xa0nbsp", "`"}));
    }

    std::mt19937 m_azar;
    std::vector<termino> m_variables;
};

TEST(AAtomico, IgualQueElEscritorDelSistema) {
    // The fixed seed makes any reported difference reproducible.
    generador g(20240611);
    int diferencias = 0;
    // Depth cycles through 1..5, and the loop stops after 20 differences to keep failure output
    // short.
    for (int i = 0; i < 20000 && diferencias < 20; ++i) {
        const termino t = g.termino_(1 + i % 5);
        const std::string nuestro = a_atomico(t, g.nombres);
        const std::string suyo = prolog::escribir_q(t, g.nombres);
        if (nuestro != suyo) {
            ++diferencias;
            ADD_FAILURE() << "ours:  " << nuestro << "\nwriteq: " << suyo;
        }
    }
    EXPECT_EQ(diferencias, 0);
}

// Floats are built in three ways by i % 3: raw random bits, short decimals of up to five digits
// scaled by 10^0..10^11, and powers of two from 2^-1000 to 2^999.
TEST(AAtomico, FlotantesComoElSistema) {
    std::mt19937_64 azar(7);
    int diferencias = 0;
    for (int i = 0; i < 20000 && diferencias < 20; ++i) {
        double d = std::bit_cast<double>(azar());
        if (i % 3 == 1) d = static_cast<double>(azar() % 100000) / std::pow(10.0, i % 12);
        if (i % 3 == 2) d = std::ldexp(1.0, static_cast<int>(azar() % 2000) - 1000);
        // The bridge hands NaNs over with the default payload only; 1.5NaN is checked above.
        if (std::isnan(d)) continue;
        const termino t = termino::de_flotante(d);
        // An empty name list is enough, because a float holds no variables.
        const std::string nuestro = a_atomico(t, {});
        const std::string suyo = prolog::escribir_q(t);
        if (nuestro != suyo) {
            ++diferencias;
            ADD_FAILURE() << "ours:  " << nuestro << "\nwriteq: " << suyo;
        }
    }
    EXPECT_EQ(diferencias, 0);
}

}  // namespace
}  // namespace quilvar
