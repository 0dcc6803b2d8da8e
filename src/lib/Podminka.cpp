/*
 * Evaluates conditions written in a Pascal-like expression language. Parser scans the text into
 * tokens when it is constructed and builds a tree of Nodes by recursive descent; sbirej gathers
 * the identifiers from that tree. Evaluate fetches their values through the caller's lookup before
 * Evaluator walks the tree, and EvaluateBool reduces the result to true or false. Errors of
 * syntax, type or value leave as EPodminka.
 */
#include "Podminka.h"

#include <QHash>

#include <cmath>
#include <memory>
#include <vector>

namespace {

enum class Tok { End, Num, Str, Ident, Op };

// Reserved words arrive as Ident and are told apart later by isWord. pos is 0-based; the messages
// add 1.
struct Token
{
    Tok kind = Tok::End;
    QString text;   // operator or identifier as written; string contents
    tHodnota num;
    int pos = 0;
};

// Being noreturn, it and the helpers built on it can end a function that returns a value, as in
// factor() or ordinal().
[[noreturn]] void chyba(const QString &text)
{
    throw EPodminka(text);
}

// A condition is a line a template author types; these bounds are far beyond
// any real one and keep a hostile template from exhausting memory or the
// stack of the report run.
constexpr int kMaxDelka = 65536;
// The limit on nesting also bounds the depth of the tree, and with it the recursion in sbirej, in
// eval and in freeing the nodes.
constexpr int kMaxVnoreni = 200;

[[noreturn]] void slozita()
{
    chyba(QStringLiteral("Podmínka je příliš složitá"));
}

QString syntaxe(int pos)
{
    return QStringLiteral("Chybná syntaxe na pozici %1").arg(pos + 1);
}

// The list ends with an End token placed behind the text. Parser steps forward after matching some
// other token, so its index stays valid without bounds checks.
std::vector<Token> scan(const QString &s)
{
    if (s.size() > kMaxDelka)
        slozita();
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c.isDigit()) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            bool real = false;
            // "1..5" is a range, not a real number.
            if (j + 1 < n && s[j] == u'.' && s[j + 1].isDigit()) {
                real = true;
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            // The exponent belongs to the number when a digit follows, if need be after a sign.
            // Otherwise "2e" stays the number 2 followed by the identifier e, which the parser
            // rejects.
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    real = true;
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            const QString lit = s.mid(i, j - i);
            bool ok = false;
            // A whole number too big for 64 bits becomes a real: 9223372036854775808 is read as
            // about 9.22e18. A real beyond the range of double is a syntax error.
            if (real) {
                t.num = tHodnota::Extended(lit.toDouble(&ok));
            } else {
                const qint64 v = lit.toLongLong(&ok);
                t.num = ok ? tHodnota::Integer(v) : tHodnota::Extended(lit.toDouble(&ok));
            }
            if (!ok)
                chyba(syntaxe(i));
            t.kind = Tok::Num;
            i = j;
        } else if (c == u'$') {
            // "$FF" is 255. A lone "$" and a value above $7FFFFFFFFFFFFFFF do not convert and are
            // syntax errors; unlike decimal numbers, hexadecimal ones do not fall back to a real.
            int j = i + 1;
            while (j < n && QStringLiteral("0123456789abcdefABCDEF").contains(s[j]))
                ++j;
            bool ok = false;
            const qint64 v = s.mid(i + 1, j - i - 1).toLongLong(&ok, 16);
            if (!ok)
                chyba(syntaxe(i));
            t.kind = Tok::Num;
            t.num = tHodnota::Integer(v);
            i = j;
        } else if (c == u'\'') {
            QString text;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    chyba(QStringLiteral("Neukončený řetězec na pozici %1").arg(i + 1));
                // A doubled apostrophe stands for one character of the text, so 'it''s' gives
                // it's; a single one ends the string.
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += s[j++];
            }
            t.kind = Tok::Str;
            t.text = text;
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            t.kind = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            // Pairs are tried first, or "<=" would be split into "<" and "=". A single point is in
            // neither list and is reported as an unexpected character.
            static const QStringList two = {"<>", "<=", ">=", ".."};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                t.text = pair;
                i += 2;
            } else if (QStringLiteral("=<>+-*/()[],").contains(c)) {
                t.text = c;
                ++i;
            } else {
                chyba(QStringLiteral("Neočekávaný znak \"%1\" na pozici %2").arg(c).arg(i + 1));
            }
            t.kind = Tok::Op;
        }
        out.push_back(t);
    }
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// The operators from Mul onwards appear in the ops list of a Chain; a node itself carries one of
// the kinds in the first row.
enum class Op {
    Lit, Ident, Call, Set, Not, Neg, Plus, Chain,
    Mul, Div, IDiv, Mod, And, Shl, Shr, Add, Sub, Or, Xor,
    Eq, Ne, Lt, Gt, Le, Ge, In
};

// A node owns its operands, so dropping the root frees the whole tree. lit is used by Lit, name by
// Ident and Call.
struct Node
{
    Op op = Op::Lit;
    tHodnota lit;
    QString name;
    int pos = 0;
    std::vector<std::unique_ptr<Node>> args;    // operands; a set: pairs lo, hi (hi may be null)
    // A chain: operators of one precedence level applied left to right,
    // ops[k] between args[k] and args[k + 1]. Kept flat so that a long sum
    // costs no stack when it is parsed, evaluated or freed.
    std::vector<Op> ops;
};
using NodeP = std::unique_ptr<Node>;

// Words match in either letter case. The test of the kind keeps the string 'and' from being taken
// for the operator.
bool isWord(const Token &t, const char *w)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isOp(const Token &t, const char *o)
{
    return t.kind == Tok::Op && t.text == QLatin1String(o);
}

// The names that may be called. Evaluator::call has a branch for each except Trim, which is what
// remains at its end, so a new name needs a branch there.
const QStringList &funkce()
{
    static const QStringList f = {"Pos", "Length", "Copy", "UpperCase", "LowerCase", "Trim"};
    return f;
}

bool jeFunkce(const QString &name)
{
    return funkce().contains(name, Qt::CaseInsensitive);
}

bool jeKlicoveSlovo(const QString &w)
{
    static const QStringList words = {"not", "and", "or", "xor", "div", "mod", "shl", "shr", "in",
                                      "true", "false"};
    return words.contains(w, Qt::CaseInsensitive);
}

// One method per level of precedence, loosest first: expr for comparisons and "in", simple for + -
// or xor, term for * / div mod and shl shr, factor for signs, "not" and operands. As "and" binds
// tighter than ">", x > 1 and y > 2 is read as x > (1 and y) > 2, so joined comparisons need
// parentheses.
class Parser
{
public:
    explicit Parser(const QString &s) : m_t(scan(s)) {}

    NodeP parse()
    {
        if (m_t[m_i].kind == Tok::End)
            chyba(QStringLiteral("Prázdný výraz"));
        NodeP n = expr();
        // Something left over after a full expression is an error: "1 2" is reported at position
        // 3.
        if (m_t[m_i].kind != Tok::End)
            chyba(syntaxe(m_t[m_i].pos));
        return n;
    }

private:
    const Token &cur() const { return m_t[m_i]; }

    // Appends "op b" to the chain that a is, or starts one.
    static NodeP chain(NodeP a, Op op, NodeP b, bool continues)
    {
        // The flag, not the kind of a, decides whether to extend it. A chain that came out of
        // parentheses stays an operand of its own inside the new chain.
        if (!continues) {
            auto n = std::make_unique<Node>();
            n->op = Op::Chain;
            n->pos = a->pos;
            n->args.push_back(std::move(a));
            a = std::move(n);
        }
        a->ops.push_back(op);
        a->args.push_back(std::move(b));
        return a;
    }

    // Counts the nesting of factors: parentheses, signs, "not", sets and
    // function arguments all pass through factor().
    struct Hloubka
    {
        explicit Hloubka(int &d) : m_d(d)
        {
            // A destructor does not run for an object whose constructor throws, so the count is
            // taken back here before raising.
            if (++m_d > kMaxVnoreni) {
                --m_d;
                slozita();
            }
        }
        ~Hloubka() { --m_d; }
        // A copy would lower the counter a second time when destroyed.
        Hloubka(const Hloubka &) = delete;
        Hloubka &operator=(const Hloubka &) = delete;
        int &m_d;
    };

    NodeP expr()
    {
        NodeP a = simple();
        for (bool continues = false;; continues = true) {
            const Token &t = cur();
            Op op;
            if (isOp(t, "="))
                op = Op::Eq;
            else if (isOp(t, "<>"))
                op = Op::Ne;
            else if (isOp(t, "<"))
                op = Op::Lt;
            else if (isOp(t, ">"))
                op = Op::Gt;
            else if (isOp(t, "<="))
                op = Op::Le;
            else if (isOp(t, ">="))
                op = Op::Ge;
            else if (isWord(t, "in"))
                op = Op::In;
            else
                return a;
            ++m_i;
            a = chain(std::move(a), op, simple(), continues);
        }
    }

    // The chain keeps the order of writing: 10 - 3 - 2 holds the operands 10, 3, 2 and two Subs,
    // and evaluates to 5.
    NodeP simple()
    {
        NodeP a = term();
        for (bool continues = false;; continues = true) {
            const Token &t = cur();
            Op op;
            if (isOp(t, "+"))
                op = Op::Add;
            else if (isOp(t, "-"))
                op = Op::Sub;
            else if (isWord(t, "or"))
                op = Op::Or;
            else if (isWord(t, "xor"))
                op = Op::Xor;
            else
                return a;
            ++m_i;
            a = chain(std::move(a), op, term(), continues);
        }
    }

    // "and" stands on the level of multiplication, so a or b and c means a or (b and c).
    NodeP term()
    {
        NodeP a = factor();
        for (bool continues = false;; continues = true) {
            const Token &t = cur();
            Op op;
            if (isOp(t, "*"))
                op = Op::Mul;
            else if (isOp(t, "/"))
                op = Op::Div;
            else if (isWord(t, "div"))
                op = Op::IDiv;
            else if (isWord(t, "mod"))
                op = Op::Mod;
            else if (isWord(t, "and"))
                op = Op::And;
            else if (isWord(t, "shl"))
                op = Op::Shl;
            else if (isWord(t, "shr"))
                op = Op::Shr;
            else
                return a;
            ++m_i;
            a = chain(std::move(a), op, factor(), continues);
        }
    }

    void expect(const char *o)
    {
        if (!isOp(cur(), o))
            chyba(QStringLiteral("Očekáváno \"%1\" na pozici %2").arg(QLatin1String(o)).arg(cur().pos + 1));
        ++m_i;
    }

    NodeP factor()
    {
        // Lives until the method returns or throws, so the count goes down again on either way
        // out.
        const Hloubka hloubka(m_hloubka);
        const Token t = cur();
        auto n = std::make_unique<Node>();
        n->pos = t.pos;
        // A prefix applies to the next factor alone: not a = b is (not a) = b, and -2 * 3 is (-2)
        // * 3.
        if (isWord(t, "not") || isOp(t, "-") || isOp(t, "+")) {
            ++m_i;
            n->op = isWord(t, "not") ? Op::Not : isOp(t, "-") ? Op::Neg : Op::Plus;
            n->args.push_back(factor());
            return n;
        }
        switch (t.kind) {
        case Tok::Num:
            ++m_i;
            n->lit = t.num;
            return n;
        case Tok::Str:
            ++m_i;
            n->lit = tHodnota::String(t.text);
            return n;
        case Tok::Ident:
            // These two are in the list of reserved words as well, so they must be handled before
            // that check rejects them.
            if (isWord(t, "true") || isWord(t, "false")) {
                ++m_i;
                n->lit = tHodnota::Boolean(isWord(t, "true"));
                return n;
            }
            if (jeKlicoveSlovo(t.text))
                chyba(syntaxe(t.pos));
            ++m_i;
            n->name = t.text;
            // A name followed by "(" must be a known function, and a function name without it is
            // an error, so variables cannot share those names. The number of arguments is checked
            // later, in Evaluator::call.
            if (isOp(cur(), "(")) {
                if (!jeFunkce(t.text))
                    chyba(QStringLiteral("Neznámá funkce \"%1\"").arg(t.text));
                n->op = Op::Call;
                ++m_i;
                if (!isOp(cur(), ")")) {
                    n->args.push_back(expr());
                    while (isOp(cur(), ",")) {
                        ++m_i;
                        n->args.push_back(expr());
                    }
                }
                expect(")");
            } else {
                if (jeFunkce(t.text))
                    chyba(QStringLiteral("Funkce \"%1\" potřebuje argumenty").arg(t.text));
                n->op = Op::Ident;
            }
            return n;
        case Tok::Op:
            // Parentheses leave no node of their own; the inner expression is returned in place of
            // n.
            if (isOp(t, "(")) {
                ++m_i;
                NodeP e = expr();
                expect(")");
                return e;
            }
            if (isOp(t, "[")) {
                ++m_i;
                n->op = Op::Set;
                // Entries are stored in pairs, with null for a missing upper end: [1, 3..5] gives
                // 1, null, 3, 5. The empty set [] is accepted.
                if (!isOp(cur(), "]")) {
                    for (;;) {
                        n->args.push_back(expr());
                        if (isOp(cur(), "..")) {
                            ++m_i;
                            n->args.push_back(expr());
                        } else {
                            n->args.push_back(nullptr);
                        }
                        if (!isOp(cur(), ","))
                            break;
                        ++m_i;
                    }
                }
                expect("]");
                return n;
            }
            break;
        case Tok::End:
            break;
        }
        // Reached when an operand is expected but the text ends or another operator stands there.
        chyba(syntaxe(t.pos));
    }

    std::vector<Token> m_t;
    size_t m_i = 0;
    int m_hloubka = 0;
};

// Keeps the order and spelling of the first occurrence; a name repeated in another letter case is
// not added again. Null children are the missing upper ends in sets.
void sbirej(const Node *n, QStringList &out)
{
    if (!n)
        return;
    if (n->op == Op::Ident) {
        if (!out.contains(n->name, Qt::CaseInsensitive))
            out << n->name;
    }
    for (const NodeP &a : n->args)
        sbirej(a.get(), out);
}

[[noreturn]] void typy()
{
    chyba(QStringLiteral("Nekompatibilní typy"));
}

bool cislo(const tHodnota &h)
{
    return h.typ == tHodnota::tyInteger || h.typ == tHodnota::tyExtended;
}

double realne(const tHodnota &h)
{
    return h.typ == tHodnota::tyInteger ? double(h.i) : h.f;
}

// Turns a value into the number used for set membership. A string counts when it is one UTF-16
// unit long: 'c' becomes 99 and lies in ['a'..'z'], that is 97 to 122. Reals, longer strings and
// empty ones raise.
qint64 ordinal(const tHodnota &h)
{
    if (h.typ == tHodnota::tyInteger)
        return h.i;
    if (h.typ == tHodnota::tyBoolean)
        return h.b ? 1 : 0;
    if (h.typ == tHodnota::tyString && h.s.size() == 1)
        return h.s[0].unicode();
    chyba(QStringLiteral("Hodnota množiny musí být ordinální"));
}

// Infinity and NaN become an error here, so they do not travel on into later operations.
tHodnota realniVysledek(double v)
{
    if (!std::isfinite(v))
        chyba(QStringLiteral("Neplatná operace s reálným číslem"));
    return tHodnota::Extended(v);
}

// Gives -1, 0 or 1. Two integers are compared exactly; if one side is real, both go through
// double. Strings compare by character code, so case matters and an accented letter such as "č"
// comes after "z". For Booleans false is less than true. Other pairs, such as a number with a
// string, raise.
int porovnej(const tHodnota &a, const tHodnota &b)
{
    if (cislo(a) && cislo(b)) {
        if (a.typ == tHodnota::tyInteger && b.typ == tHodnota::tyInteger)
            return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
        const double x = realne(a), y = realne(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typ == tHodnota::tyString && b.typ == tHodnota::tyString)
        return a.s < b.s ? -1 : a.s > b.s ? 1 : 0;
    if (a.typ == tHodnota::tyBoolean && b.typ == tHodnota::tyBoolean)
        return int(a.b) - int(b.b);
    typy();
}

// Holds a reference to the variables, so their table must outlive it; the keys are the names in
// upper case.
class Evaluator
{
public:
    explicit Evaluator(const QHash<QString, tHodnota> &vars) : m_vars(vars) {}

    tHodnota eval(const Node *n) const
    {
        switch (n->op) {
        case Op::Lit:
            return n->lit;
        case Op::Ident:
            return m_vars.value(n->name.toUpper());
        case Op::Call:
            return call(n);
        case Op::Set: {
            tHodnota h;
            h.typ = tHodnota::tySet;
            // The bounds are evaluated now, so they may contain variables. A range whose lower end
            // exceeds its upper end is kept and matches nothing.
            for (size_t k = 0; k + 1 < n->args.size(); k += 2) {
                const qint64 lo = ordinal(eval(n->args[k].get()));
                const qint64 hi = n->args[k + 1] ? ordinal(eval(n->args[k + 1].get())) : lo;
                h.rozsahy.append({lo, hi});
            }
            return h;
        }
        // Logical for a Boolean, bitwise for an integer: not 5 is -6.
        case Op::Not: {
            const tHodnota a = eval(n->args[0].get());
            if (a.typ == tHodnota::tyBoolean)
                return tHodnota::Boolean(!a.b);
            if (a.typ == tHodnota::tyInteger)
                return tHodnota::Integer(~a.i);
            typy();
        }
        case Op::Neg:
        case Op::Plus: {
            const tHodnota a = eval(n->args[0].get());
            if (!cislo(a))
                typy();
            if (n->op == Op::Plus)
                return a;
            return a.typ == tHodnota::tyInteger ? tHodnota::Integer(-a.i) : tHodnota::Extended(-a.f);
        }
        case Op::Chain: {
            // Left to right, as the left-deep tree of the operators would be.
            tHodnota a = eval(n->args[0].get());
            // a carries the result so far, and ops[k] joins it with args[k + 1].
            for (size_t k = 0; k < n->ops.size(); ++k) {
                const Op op = n->ops[k];
                if (op == Op::And || op == Op::Or) {
                    // Boolean operands short-circuit, as compiled Pascal does.
                    if (a.typ == tHodnota::tyBoolean) {
                        // Skips this one operand, which is neither evaluated nor checked for its
                        // type. Later operators of the chain still run: in true or x xor true the
                        // x is skipped, then true xor true gives false.
                        if ((op == Op::And && !a.b) || (op == Op::Or && a.b))
                            continue;
                        a = eval(n->args[k + 1].get());
                        if (a.typ != tHodnota::tyBoolean)
                            typy();
                        continue;
                    }
                    // Integers combine bit by bit, and here both sides are evaluated: 6 and 3 is
                    // 2.
                    const tHodnota b = eval(n->args[k + 1].get());
                    if (a.typ != tHodnota::tyInteger || b.typ != tHodnota::tyInteger)
                        typy();
                    a = tHodnota::Integer(op == Op::And ? (a.i & b.i) : (a.i | b.i));
                    continue;
                }
                // Moving a lets apply extend its text in place instead of copying it.
                a = apply(op, std::move(a), eval(n->args[k + 1].get()));
            }
            return a;
        }
        default:
            typy();
        }
    }

private:
    // Does not handle And and Or, which eval treats itself because they may skip their right
    // operand.
    static tHodnota apply(Op op, tHodnota a, const tHodnota &b)
    {
        switch (op) {
        case Op::Xor:
            if (a.typ == tHodnota::tyBoolean && b.typ == tHodnota::tyBoolean)
                return tHodnota::Boolean(a.b != b.b);
            if (a.typ == tHodnota::tyInteger && b.typ == tHodnota::tyInteger)
                return tHodnota::Integer(a.i ^ b.i);
            typy();
        case Op::Add:
            if (a.typ == tHodnota::tyString && b.typ == tHodnota::tyString) {
                // In place: a long chain of texts stays linear.
                a.s += b.s;
                return a;
            }
            [[fallthrough]];
        case Op::Sub:
        case Op::Mul:
            if (!cislo(a) || !cislo(b))
                typy();
            if (a.typ == tHodnota::tyInteger && b.typ == tHodnota::tyInteger) {
                // The result stays an integer while it fits in 64 bits. On overflow the operation
                // is repeated in double, so 9223372036854775807 + 1 gives a real of about 9.22e18.
                qint64 r = 0;
                const bool over = op == Op::Add   ? __builtin_add_overflow(a.i, b.i, &r)
                                  : op == Op::Sub ? __builtin_sub_overflow(a.i, b.i, &r)
                                                  : __builtin_mul_overflow(a.i, b.i, &r);
                if (!over)
                    return tHodnota::Integer(r);
            }
            return realniVysledek(op == Op::Add   ? realne(a) + realne(b)
                                  : op == Op::Sub ? realne(a) - realne(b)
                                                  : realne(a) * realne(b));
        // The quotient is a real even when it comes out whole: 4 / 2 is Extended, which ordinal()
        // refuses, so it cannot be looked up in a set. "div" keeps integers.
        case Op::Div:
            if (!cislo(a) || !cislo(b))
                typy();
            if (realne(b) == 0)
                chyba(QStringLiteral("Dělení nulou"));
            return realniVysledek(realne(a) / realne(b));
        case Op::IDiv:
        case Op::Mod:
        case Op::Shl:
        case Op::Shr:
            if (a.typ != tHodnota::tyInteger || b.typ != tHodnota::tyInteger)
                typy();
            // C++ does not define shifts by a negative count or by 64 and more, so those give 0.
            // The unsigned cast fills with zeros from the left: -1 shr 63 is 1.
            if (op == Op::Shl || op == Op::Shr)
                return tHodnota::Integer(b.i < 0 || b.i > 63 ? 0
                                         : op == Op::Shl ? qint64(quint64(a.i) << b.i)
                                                         : qint64(quint64(a.i) >> b.i));
            if (b.i == 0)
                chyba(QStringLiteral("Dělení nulou"));
            // The true quotient, 2 to the power 63, does not fit in 64 bits and the division would
            // be undefined in C++. The smallest integer is returned for div and 0 for mod.
            if (a.i == std::numeric_limits<qint64>::min() && b.i == -1)
                return tHodnota::Integer(op == Op::IDiv ? a.i : 0);
            // Truncates toward zero, the remainder taking the sign of the left side: -7 div 2 is
            // -3 and -7 mod 2 is -1.
            return tHodnota::Integer(op == Op::IDiv ? a.i / b.i : a.i % b.i);
        case Op::Eq:
            return tHodnota::Boolean(porovnej(a, b) == 0);
        case Op::Ne:
            return tHodnota::Boolean(porovnej(a, b) != 0);
        case Op::Lt:
            return tHodnota::Boolean(porovnej(a, b) < 0);
        case Op::Gt:
            return tHodnota::Boolean(porovnej(a, b) > 0);
        case Op::Le:
            return tHodnota::Boolean(porovnej(a, b) <= 0);
        case Op::Ge:
            return tHodnota::Boolean(porovnej(a, b) >= 0);
        case Op::In: {
            if (b.typ != tHodnota::tySet)
                typy();
            // The left side must be ordinal even if the set is empty. Both ends of a range belong
            // to it.
            const qint64 v = ordinal(a);
            for (const auto &[lo, hi] : b.rozsahy)
                if (v >= lo && v <= hi)
                    return tHodnota::Boolean(true);
            return tHodnota::Boolean(false);
        }
        default:
            typy();
        }
    }

    // This and cele() demand the exact type, so function arguments are not converted: Length(12)
    // raises.
    static QString text(const tHodnota &h)
    {
        if (h.typ != tHodnota::tyString)
            typy();
        return h.s;
    }
    static qint64 cele(const tHodnota &h)
    {
        if (h.typ != tHodnota::tyInteger)
            typy();
        return h.i;
    }

    tHodnota call(const Node *n) const
    {
        const QString f = n->name.toLower();
        // Arguments are evaluated before their number is checked, so an error inside one of them
        // is reported first.
        std::vector<tHodnota> a;
        for (const NodeP &arg : n->args)
            a.push_back(eval(arg.get()));
        const auto pocet = [&](size_t k) {
            if (a.size() != k)
                chyba(QStringLiteral("Funkce \"%1\" má mít %2 argumenty").arg(n->name).arg(k));
        };
        if (f == u"pos") {
            pocet(2);
            // Pos(sub, s) counts from 1: Pos('b', 'abc') is 2. When nothing is found, indexOf
            // gives -1 and the result is 0.
            return tHodnota::Integer(text(a[1]).indexOf(text(a[0])) + 1);
        }
        if (f == u"length") {
            pocet(1);
            return tHodnota::Integer(text(a[0]).size());
        }
        if (f == u"copy") {
            pocet(3);
            const QString s = text(a[0]);
            // A start below 1 counts as 1 without shortening the count. Copy('abcdef', 3, 2) is
            // "cd"; a count reaching past the end gives the rest of the text.
            qint64 from = qMax<qint64>(cele(a[1]), 1);
            const qint64 count = cele(a[2]);
            if (from > s.size() || count <= 0)
                return tHodnota::String(QString());
            return tHodnota::String(s.mid(from - 1, qMin<qint64>(count, s.size())));
        }
        // The remaining functions take one argument. Trim has no test of its own because parsing
        // has already refused unknown names.
        pocet(1);
        if (f == u"uppercase")
            return tHodnota::String(text(a[0]).toUpper());
        if (f == u"lowercase")
            return tHodnota::String(text(a[0]).toLower());
        return tHodnota::String(text(a[0]).trimmed());
    }

    const QHash<QString, tHodnota> &m_vars;
};

} // namespace

// The expression is parsed in full, so a syntax error raises here too, but no values are needed.
QStringList tPodminka::Identifiers(const QString &expression)
{
    Parser p(expression);
    const NodeP root = p.parse();
    QStringList out;
    sbirej(root.get(), out);
    return out;
}

tHodnota tPodminka::Evaluate(const QString &expression, const Lookup &lookup)
{
    Parser p(expression);
    const NodeP root = p.parse();
    QStringList names;
    sbirej(root.get(), names);
    QHash<QString, tHodnota> vars;
    // Names are resolved before the evaluation, once per name. An unknown one is therefore an
    // error even in a part that short-circuiting would skip. Without a lookup, an expression that
    // has no identifiers still works.
    for (const QString &name : names) {
        tHodnota h;
        if (!lookup || !lookup(name, h))
            chyba(QStringLiteral("Neznámý identifikátor \"%1\"").arg(name));
        vars.insert(name.toUpper(), h);
    }
    return Evaluator(vars).eval(root.get());
}

// Numbers count as true when they are not zero; a string or a set raises instead of being
// converted.
bool tPodminka::EvaluateBool(const QString &expression, const Lookup &lookup)
{
    const tHodnota h = Evaluate(expression, lookup);
    switch (h.typ) {
    case tHodnota::tyBoolean: return h.b;
    case tHodnota::tyInteger: return h.i != 0;
    case tHodnota::tyExtended: return h.f != 0;
    default: chyba(QStringLiteral("Podmínka nedává logickou hodnotu"));
    }
}
