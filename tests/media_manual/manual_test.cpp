// The manual: a well-formed file whose anchors cover every topic F1 can reach, whose links
// all resolve, with a section and a working example for every command of the language.
#include "media/help_topics.h"
#include "print/print_commands.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {
// Parses the manual as XML and checks it as data: its ids, its links, and the pairs of program and
// output blocks that readManual collects. manual() keeps the parsed result for the tests to share.
// The last test passes each program to the executable named in TOVEXE_BIN, with and without
// --engine, and compares exit status and output. The expected results come from the HTML itself,
// so editing an example there changes what is tested.
struct Example {
    QString program, output, section;
    bool builtinOnly = false;
    int status = 0;
};

// The defaults describe a failed read: wellFormed stays false until the parser has reached the end
// without an error, so a manual that cannot be opened fails the first test with its error text.
struct Manual {
    bool wellFormed = false;
    QString error;
    QSet<QString> ids;
    QStringList links;
    std::vector<Example> examples;
};

Manual readManual() {
    Manual m;
    QFile f(QStringLiteral(TOVEXE_MANUAL_PATH));
    if (!f.open(QIODevice::ReadOnly)) {
        m.error = QStringLiteral("cannot open the manual");
        return m;
    }
    QXmlStreamReader xml(&f);
    QStringList sections;   // ids of the open sections
    // Runs in step with sections: each entry is the nesting depth at which that section opened, so
    // its end tag can be recognised.
    std::vector<int> depthOfSection;
    int depth = 0;
    Example pending;
    bool inProgram = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto attrs = xml.attributes();
            const QString id = attrs.value("id").toString();
            if (!id.isEmpty())
                m.ids.insert(id);
            if (xml.name() == u"section") {
                // A section without an id is pushed too, as an empty string; skipping it would put
                // the two stacks out of step.
                sections << id;
                depthOfSection.push_back(depth);
            }
            if (xml.name() == u"a" && attrs.hasAttribute("href"))
                m.links << attrs.value("href").toString();
            if (xml.name() == u"pre" && attrs.value("class") == u"program") {
                pending = Example();
                pending.builtinOnly = attrs.hasAttribute("data-builtin-only");
                // A missing data-status reads as 0, so an example is expected to succeed unless
                // the manual says otherwise.
                pending.status = attrs.value("data-status").toInt();
                pending.section = sections.isEmpty() ? QString() : sections.back();
                // Reads up to and including the closing tag. A child element inside the block is
                // an error for this call, so markup in a program makes the whole manual count as
                // not well-formed.
                pending.program = xml.readElementText();
                // The closing tag is already consumed and never reaches the end branch, so the
                // depth is lowered here. With a section at depth 3 and its block at 4, leaving
                // this out would make the section seem to close at 4, and it would stay open.
                --depth;
                inProgram = true;
            } else if (xml.name() == u"pre" && attrs.value("class") == u"output" && inProgram) {
                pending.output = xml.readElementText();
                --depth;
                // An example is stored only when its output block arrives, and clearing inProgram
                // means that one program takes one output.
                m.examples.push_back(pending);
                inProgram = false;
            }
        } else if (xml.isEndElement()) {
            // Compared before the depth is lowered, because an end tag still has the depth its
            // start tag was given.
            if (!depthOfSection.empty() && depthOfSection.back() == depth && xml.name() == u"section") {
                depthOfSection.pop_back();
                sections.removeLast();
            }
            --depth;
        }
    }
    m.wellFormed = !xml.hasError();
    if (xml.hasError())
        m.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return m;
}

const Manual& manual() {
    // Read on the first call and kept for the whole process, so the file is parsed once however
    // many tests use it.
    static const Manual m = readManual();
    return m;
}

struct Ran {
    int status;
    QString out;
};

// Each run gets its own temporary folder as working directory, removed on return, so files written
// by one example cannot affect the next.
Ran runExample(const QString& program, bool engine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("example.qmx"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QString crlf = program;
    // The XML parser delivers line ends as a single newline, while the program file is written
    // with CR LF.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    f.write(crlf.toUtf8());
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QStringList args{QStringLiteral("--batch")};
    if (engine)
        args << QStringLiteral("--engine");
    args << path;
    p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
    // waitForFinished also returns false when the program could not be started, so status -1
    // covers that case as well as a run of over 60 seconds.
    if (!p.waitForFinished(60000))
        return {-1, QStringLiteral("<timed out>")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}
}  // namespace

TEST(Manual, IsWellFormedAndItsLinksResolve) {
    const Manual& m = manual();
    // Stops here on a parse error, since ids after the error were not read and links to them would
    // fail for the wrong reason.
    ASSERT_TRUE(m.wellFormed) << m.error.toStdString();
    for (const QString& link : m.links) {
        // Only links within the manual are checked; others are skipped. Below, mid(1) drops the #
        // so that #CodeM is looked up as CodeM.
        if (!link.startsWith(u'#'))
            continue;
        EXPECT_TRUE(m.ids.contains(link.mid(1))) << link.toStdString();
    }
}

TEST(Manual, EveryTopicOfTheHelpKeyIsAnAnchor) {
    for (const QString& anchor : helpAnchors())
        EXPECT_TRUE(manual().ids.contains(anchor)) << anchor.toStdString();
    EXPECT_TRUE(manual().ids.contains(QLatin1String(kPrintHelpTopic)));   // F1 in the print window
}

// Every command of the language (by its first character, as the command summary groups them)
// has a section of its own with at least one example.
TEST(Manual, EveryCommandHasASectionWithAnExample) {
    // Several commands may share one section, such as D and d in CodeD, and then one example there
    // is enough for both.
    const struct {
        const char* command;
        const char* section;
    } commands[] = {
        {"digits", "CodeNmbr"}, {".", "CodeNmbr"},   {"h (hex)", "CodeH"},   {"b (binary)", "CodeB"},
        {"+ - * / =", "CodePMXD"}, {"( ) [ ]", "CodeBracket"}, {"| ~ ! ^", "CodeBracket"},
        {"D", "CodeD"},   {"d", "CodeD"},   {"r", "CodeR"},   {"A", "CodeA"},   {"B", "CodeB"},
        {"s", "CodeS"},   {"c", "CodeC"},   {"t", "t"},       {"td", "td"},     {"as ac at", "CodeA"},
        {"l le la lb", "CodeL"}, {"hs hc ht has hac hat", "CodeH"}, {"e", "CodeE"}, {"p", "CodeP"},
        {"I", "CodeI"},   {"F", "CodeF"},   {"Q", "CodeQ"},   {"q", "CodeQ"},   {">", "CodeIntN"},
        {"M m", "CodeM"}, {"N n", "CodeN"}, {"X x", "CodeX"}, {"gX..gz", "CodeG"}, {"#", "CodeTmpChange"},
        {":", "CodeLabel"}, {"G", "CodeG"}, {"C", "CodeC"},   {"R", "CodeR"},   {"L", "CodeL"},
        {"Z z", "CodeZ"}, {"_", "CodeZ"},   {"%", "CodeCntrl"}, {";", "CodeLabel"}, {"' \" `", "CodeShw"},
        {"@", "CodeChangeShw"}, {"J j", "CodeJ"}, {"U", "CodeU"}, {"P", "CodeP"}, {"gP gp g", "CodeG"},
        {"$", "CodeTime"}, {"T", "CodeT"},  {",", "CodeLabel"}, {"E", "CodeE"},   {"V", "CodeV"},
        {"u", "CodeU"},   {"no command", "TitlOWUnuse"}, {"tmp", "TitlOWtmp"},
    };
    QSet<QString> withExamples;
    for (const Example& e : manual().examples)
        withExamples.insert(e.section);
    // An example counts for the innermost section around it, so one inside a nested section does
    // not serve the outer one.
    for (const auto& c : commands) {
        EXPECT_TRUE(manual().ids.contains(QLatin1String(c.section))) << c.command;
        EXPECT_TRUE(withExamples.contains(QLatin1String(c.section))) << c.command << " in " << c.section;
    }
}

TEST(Manual, EveryExamplePrintsItsOutput) {
    // Guards the loop below, which would pass without running anything if the reader had found no
    // pairs.
    ASSERT_GE(manual().examples.size(), 40u);
    for (const Example& e : manual().examples) {
        for (bool engine : {false, true}) {
            if (engine && e.builtinOnly)
                continue;
            const Ran r = runExample(e.program, engine);
            EXPECT_EQ(r.status, e.status) << e.program.toStdString() << (engine ? " (engine)" : "");
            // The output must match exactly, line ends included. The program text in the message
            // tells which example failed.
            EXPECT_EQ(r.out.toStdString(), e.output.toStdString()) << e.program.toStdString() << (engine ? " (engine)" : "");
        }
    }
}
