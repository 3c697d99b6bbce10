/*
 * Keeps a pool of long-running Mono processes. Each runs a small driver program that loads mcs.exe
 * and compiles unit after unit on request. create builds the driver once with a plain mcs run.
 * compile takes an idle process from the pool or starts a new one, sends the request, and reads
 * the "done" header and the messages. A process goes back to the pool only after a complete
 * answer; any failure drops it and falls back to compileAlone, a one-off sandboxed mcs. A mutex
 * guards the idle pool and both counters.
 */
#include "CompileServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The compiler process: reads requests on standard input, answers on standard output.
// Request: "compile N", the unit's folder, then N lines of mcs arguments.
// Answer: "done STATUS BYTES" (STATUS: 0 compiled, 1 errors, 2 the compiler failed), then
// BYTES bytes of the compiler's messages in UTF-8.
const char kDriverSource[] = R"(using System;
using System.IO;
using System.Reflection;
using System.Text;

class CompileDriver
{
    static int Main(string[] args)
    {
        Assembly mcs = Assembly.LoadFrom(args[0]);
        Type entry = mcs.GetType("Mono.CSharp.CompilerCallableEntryPoint", true);
        MethodInfo invoke = entry.GetMethod("InvokeCompiler", new Type[] { typeof(string[]), typeof(TextWriter) });
        Stream output = Console.OpenStandardOutput();
        UTF8Encoding utf8 = new UTF8Encoding(false);
        TextReader input = new StreamReader(Console.OpenStandardInput(), utf8);
        string line;
        while ((line = input.ReadLine()) != null) {
            string[] head = line.Split(' ');
            if (head.Length != 2 || head[0] != "compile")
                return 3;
            string folder = input.ReadLine();
            string[] arguments = new string[int.Parse(head[1])];
            for (int i = 0; i < arguments.Length; ++i)
                arguments[i] = input.ReadLine();
            StringWriter messages = new StringWriter();
            int status;
            try {
                Environment.CurrentDirectory = folder;
                status = (bool)invoke.Invoke(null, new object[] { arguments, messages }) ? 0 : 1;
            } catch (Exception e) {
                messages.WriteLine(e.ToString());
                status = 2;
            }
            byte[] text = utf8.GetBytes(messages.ToString());
            byte[] answer = Encoding.ASCII.GetBytes("done " + status + " " + text.Length + "\n");
            output.Write(answer, 0, answer.Length);
            output.Write(text, 0, text.Length);
            output.Flush();
        }
        return 0;
    }
}
)";

// The time limit for building the driver itself, 120000 ms, that is two minutes.
const int kDriverStartMs = 120000;

// mcs.exe as Debian's `mcs` script starts it: "exec /usr/bin/mono ... /usr/lib/mono/4.5/mcs.exe".
QString mcsAssembly()
{
    // Reads the mcs launcher script and takes the first absolute path in it that ends in mcs.exe.
    // A file over 4096 bytes is not read, and the result is empty when no path is found or the
    // file it names does not exist.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("mcs"));
    QFile file(script);
    if (script.isEmpty() || file.size() > 4096 || !file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression exe(QStringLiteral("(/\\S+/mcs\\.exe)"));
    const QRegularExpressionMatch m = exe.match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() && QFile::exists(m.captured(1)) ? m.captured(1) : QString();
}

}   // namespace

// One pooled driver process, owned by whoever took it from the pool.
struct CompileServer::Compiler
{
    Sandbox::Service service;
};

std::unique_ptr<CompileServer> CompileServer::create(QString *why)
{
    // The QTemporaryDir member is made along with the server, so its validity is checked first.
    // Every later file lives inside it.
    std::unique_ptr<CompileServer> server(new CompileServer);
    if (!server->m_root.isValid()) {
        *why = QStringLiteral("cannot create a temporary folder: %1").arg(server->m_root.errorString());
        return nullptr;
    }
    server->m_mcsExe = mcsAssembly();
    if (server->m_mcsExe.isEmpty()) {
        *why = QStringLiteral("mcs.exe is not named in the mcs script");
        return nullptr;
    }
    const QString folder = server->m_root.filePath(QStringLiteral("driver"));
    QFile source(folder + QStringLiteral("/CompileDriver.cs"));
    if (!QDir().mkdir(folder) || !source.open(QIODevice::WriteOnly) || source.write(kDriverSource) < 0) {
        *why = QStringLiteral("cannot write %1").arg(source.fileName());
        return nullptr;
    }
    source.close();
    const Sandbox::Result built =
        compileAlone(folder, {QStringLiteral("-nologo"), QStringLiteral("CompileDriver.cs")}, kDriverStartMs);
    // Any of these outcomes leaves no CompileDriver.exe to run, so create fails and callers
    // compile each unit with mcs alone.
    if (!built.started || built.exitCode != 0 || built.timedOut || built.crashed) {
        *why = QStringLiteral("the compile driver does not build: %1")
                   .arg(QString::fromUtf8(built.out + built.err) + built.error);
        return nullptr;
    }
    server->m_driver = folder + QStringLiteral("/CompileDriver.exe");
    return server;
}

CompileServer::~CompileServer()
{
    // Drops the idle processes in the destructor body, before any member, the temporary folder
    // included, is destroyed.
    m_idle.clear();
}

QString CompileServer::root() const
{
    return m_root.path();
}

int CompileServer::unitsServed() const
{
    return m_served;
}

int CompileServer::unitsAlone() const
{
    return m_alone;
}

Sandbox::Result CompileServer::compileAlone(const QString &folder, const QStringList &arguments, int limitMs)
{
    return Sandbox::run(QStringLiteral("mcs"), arguments, folder, limitMs);
}

// Reuses the most recently returned process. The lock covers only the pool, so starting a new
// process happens outside it and threads do not wait for each other's start-up.
std::unique_ptr<CompileServer::Compiler> CompileServer::take()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<Compiler> compiler = std::move(m_idle.back());
            m_idle.pop_back();
            return compiler;
        }
    }
    auto compiler = std::make_unique<Compiler>();
    Sandbox::Bounds bounds;
    bounds.cpuSeconds = 3600;   // the process lives for many units; each has its own time limit
    // 3 << 30 bytes, that is 3 GiB of address space.
    bounds.addressSpace = qint64(3) << 30;
    bounds.monoHeap = QStringLiteral("1g");
    QString error;
    // The driver receives mcs.exe's path as args[0] and runs in root. If the start fails, take
    // returns null and compile then compiles the unit alone.
    if (!compiler->service.start(QStringLiteral("mono"), {m_driver, m_mcsExe}, m_root.path(), bounds, &error))
        return nullptr;
    return compiler;
}

// Only a process that has just given a complete answer comes back here, so the pool holds only
// processes that are between requests.
void CompileServer::give(std::unique_ptr<Compiler> compiler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.push_back(std::move(compiler));
}

Sandbox::Result CompileServer::compile(const QString &folder, const QStringList &arguments, int limitMs)
{
    Sandbox::Result result;
    // A stop request ends the call before any process is taken, with the result marked
    // interrupted.
    if (Sandbox::stopRequested()) {
        result.interrupted = true;
        return result;
    }
    // The request protocol is line-based, so a newline in the folder or an argument would split
    // it. Such units skip the pool and go to compileAlone.
    bool plain = folder.contains(u'\n');
    for (const QString &a : arguments)
        plain = plain || a.contains(u'\n');
    std::unique_ptr<Compiler> compiler = plain ? nullptr : take();
    if (compiler) {
        QByteArray request = "compile " + QByteArray::number(arguments.size()) + '\n' + folder.toUtf8() + '\n';
        for (const QString &a : arguments)
            request += a.toUtf8() + '\n';
        QByteArray head, messages;
        // readLine and read each wait up to limitMs of their own.
        if (compiler->service.send(request) && compiler->service.readLine(&head, limitMs)) {
            const QList<QByteArray> parts = head.split(' ');
            bool ok = parts.size() == 3 && parts.at(0) == "done";
            const int status = ok ? parts.at(1).toInt() : 2;
            const qint64 size = ok ? parts.at(2).toLongLong(&ok) : 0;
            // Status 2 (the driver caught an exception), a malformed header or a size over
            // Sandbox::kOutputCap is treated like no answer. For example, "done 1 57" gives
            // exitCode 1 and the 57 bytes of messages that follow.
            if (ok && status <= 1 && size >= 0 && size <= Sandbox::kOutputCap
                && compiler->service.read(&messages, size, limitMs)) {
                result.started = true;
                result.exitCode = status;
                result.out = messages;
                give(std::move(compiler));
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_served;
                return result;
            }
        }
        // The process failed this unit: it is replaced, and the unit compiled alone.
        compiler.reset();
        // A stop requested while the process was failing ends the call here, before a fresh mcs
        // starts.
        if (Sandbox::stopRequested()) {
            result.interrupted = true;
            return result;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counts every unit that reaches this point: units with a newline, units for which no
        // process could start, and units whose process failed.
        ++m_alone;
    }
    return compileAlone(folder, arguments, limitMs);
}
