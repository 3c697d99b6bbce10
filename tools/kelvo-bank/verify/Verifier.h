#pragma once

#include "VerifyCase.h"

#include <source/Finding.h>

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Proves a question's verify block with Mono's C# compiler held to C# 2.0
// (`mcs -langversion:ISO-2`) and, when the block asks what the program does, by running
// it with `mono` in a sandbox under a time limit. Each question is built in a temporary
// folder of its own. verify() keeps no state, so questions can be verified on several
// threads at once.
//
// Every option's `<%RA%>` mark (or its absence) is proved when the option is tied to an
// observation whose truth equals the mark, and every `<%ENL=n%>` when the run produces n.
class CompileServer;

class Verifier
{
public:
    explicit Verifier(int runLimitMs = 5000)
        : m_runLimitMs(runLimitMs)
    {
    }
    // Compiles through `server` (which must outlive the verifier), not one mcs per unit.
    void setCompileServer(CompileServer *server) { m_server = server; }
    // The programs run so far by every verifier (a program run under two cultures counts once).
    static int programsRun();

    // An empty text when mcs and mono can be started, else what to install.
    static QString missingTools();
    // An empty text when mcs and mono build and run a known-good program, else what failed.
    QString sanityCheck() const;

    // What the code showed about one option.
    struct Observed
    {
        std::optional<bool> truth;      // the observation's truth, when it could be made
        QString observation;            // what the option is tied to: `the output is "7"`
        QString fact;                   // what happened: `the program printed "8"`
        bool weak = false;              // a right mark proved only by "does not compile"
        QString notProof;               // why the observation, though it agrees, proves nothing
        std::optional<qint64> number;   // the number the run produced for its box
        QString numberSource;           // `the value of x`, `the output`
        QString numberWhy;              // why no number, when there is none
    };

    // The marks and numbers of the answers, as the learner's key holds them.
    struct Key
    {
        bool right = false;
        std::optional<int> expected;
    };
    static QList<Key> keyOf(const QString &answers);

    struct Proof
    {
        std::vector<QString> contradictions;   // a mark or number the code refutes
        std::vector<QString> unproved;         // a mark or number nothing ties to the code
        int marks = 0, provedMarks = 0, numbers = 0, provedNumbers = 0;
    };
    // Pure: the key against the observations (used for mutants as well).
    static Proof prove(const QList<Key> &key, const QList<Observed> &observed);

    struct Outcome
    {
        std::vector<Finding> findings;   // in the order found
        QList<Observed> observed;        // one per option; empty when the code could not be judged
        Proof proof;
        bool judged = false;   // the observations could be made at all
        bool holds = false;    // judged, and nothing but unproved marks or numbers found
        QList<Key> key;
    };
    Outcome verify(const VerifyCase &c, bool strict = false) const;

    // The mutants of a key: each right mark moved to each wrong option, a mark added to (and,
    // with more than one, taken from) an option of a multiple-choice question, each number
    // changed by one. `what` says which change.
    struct Mutant
    {
        QList<Key> key;
        QString what;
    };
    static QList<Mutant> mutants(const QList<Key> &key, bool multiple);

    // How an option's caption and the program's output are compared: line breaks made LF,
    // white space at line ends and empty lines at the end dropped. Nothing else is folded.
    static QString comparable(const QString &text);
    // The options of an answers text: their comparable captions and which are marked right.
    struct Option
    {
        QString caption;
        bool right = false;
    };
    static QList<Option> options(const QString &answers);

private:
    int m_runLimitMs;
    CompileServer *m_server = nullptr;
};
