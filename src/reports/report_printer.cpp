/*
 * Converts the PDF file path to Windows-1252 for the notice.
 */
#include "reports/report_printer.h"

#include "base/text.h"

namespace ortavel {

std::string PdfFileNotice(const std::filesystem::path& file)
{
    return "Stampa salvata nel file " + Utf8ToCp1252(file.string());
}

}  // namespace ortavel
