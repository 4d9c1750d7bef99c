#include "cli/cli.h"

#include "build_info.h"

namespace hl {

int runCli(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h") {
        out << "usage: horalume-cli --version\n";
        return 0;
    }
    if (args.first() == u"--version") {
        out << build::kProductName << ' ' << build::kVersion << '\n';
        return 0;
    }
    err << "horalume-cli: unknown command '" << args.first() << "' (try --help)\n";
    return kCliUsageStatus;
}

} // namespace hl
