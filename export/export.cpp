/*
 * Helpers for the export command, built on one table of five kinds. Each row holds the kind's
 * extension, its dialog filter, the unit used in the result, whether the proposed name gets the 3D
 * suffix, and its writer. The dialog title, filter, proposed path and added extension, and the
 * result text, all come from that row. check_export_bores and the writers leave a failure's reason
 * in export_error_text, and export_failure_message reads it from there.
 */
#include "export/export.h"

#include <sys/stat.h>

#include <iterator>

#include "export/dxf_writer.h"
#include "export/mesh_writers.h"
#include "files/path_name.h"
#include "export/step_2d.h"
#include "export/step_solids.h"
#include "model/format.h"
#include "text/texts.h"

// Only ever set, never cleared here, so it keeps the last failure's text until another failure
// overwrites it.
std::string export_error_text;

const ExportKindRow& export_kind_row(std::int64_t kind)
{
    // Built on first use: the texts come from the table of the linked language.
    static const ExportKindRow rows[] = {
        {"dxf", text::export_filter_dxf, text::export_unit_curves, false, write_dxf_2d},         // Dxf2D
        {"stp", text::export_filter_step, text::export_unit_curves, false, write_step_2d},       // Step2D
        {"dxf", text::export_filter_dxf, text::export_unit_triangles, true, write_dxf_3d},       // Dxf3D
        {"stp", text::export_filter_step, text::export_unit_solids, true, write_step_3d},        // Step3D
        {"stl", text::export_filter_stl, text::export_unit_triangles, false, write_stl_binary},  // Stl
    };
    // Rows are indexed by the ExportKind value, so their order must stay Dxf2D, Step2D, Dxf3D,
    // Step3D, Stl.
    if (kind < 0 || kind >= static_cast<std::int64_t>(std::size(rows))) return rows[Dxf2D];
    return rows[kind];
}

const char* export_extension(std::int64_t kind)
{
    return export_kind_row(kind).extension;
}

std::string export_dialog_title(std::int64_t kind)
{
    std::string title = text::export_title_prefix;
    // Each character is shifted from 'a' to 'A', which fits the lowercase extensions: Step3D's
    // "stp" becomes "STP".
    for (const char* c = export_extension(kind); *c != '\0'; ++c) title += static_cast<char>(*c - 'a' + 'A');
    return title;
}

std::string export_dialog_filter(std::int64_t kind)
{
    return export_kind_row(kind).filter;
}

std::string propose_export_path(std::int64_t kind, const std::string& folder, const std::string& project_path)
{
    std::string base = base_name_of(project_path);
    if (base.empty()) base = text::export_default_base_name;
    // Only Dxf3D and Step3D set three_d. Project "drive", folder "out/" and Step3D give
    // "out/drive" + suffix + ".stp", but Stl gives "out/drive.stl".
    if (export_kind_row(kind).three_d) base += text::export_3d_suffix;
    return folder + base + "." + export_extension(kind);
}

std::string with_export_extension(const std::string& path, std::int64_t kind)
{
    // Only the file-name part is looked at, so a dot in a folder name does not count:
    // "out.v2/drive" becomes "out.v2/drive.dxf".
    if (extension_dot(file_name_of(path)) == std::string::npos) return path + "." + export_extension(kind);
    return path;
}

bool export_target_exists(const std::string& path)
{
    struct stat status {};
    // stat follows links, so a link that leads nowhere counts as no file and gets no overwrite
    // question.
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::string overwrite_question_text(const std::string& path)
{
    std::string question = "'";
    question += file_name_of(path);
    question += text::project_overwrite_question;
    return question;
}

std::int64_t export_file_size_kb(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return -1;
    // Integer division cuts: 2047 bytes gives 1, and any file under 1024 bytes gives 0.
    return static_cast<std::int64_t>(status.st_size) / 1024;
}

std::string export_result_message(std::int64_t kind, std::int64_t count, const std::string& path,
                                  std::int64_t size_kb)
{
    return format_integer(count) + export_kind_row(kind).unit + text::export_written_to + path + text::export_size_open +
           format_integer(size_kb) + text::export_size_close;
}

std::string export_failure_message(const std::string& path)
{
    return export_error_text + "\n" + path;
}

std::int64_t check_export_bores(const DriveSolution& solution, const DriveOptions& options)
{
    struct Wheel {
        ExportScope alone;
        const SprocketGeometry& geometry;
        double bore;
        const char* too_large;
        const char* too_small;
    };
    const Wheel wheels[] = {
        {ExportWheel1Only, solution.wheel1_geometry, options.bore1, text::report_bore1_too_large,
         text::report_bore1_too_small},
        {ExportWheel2Only, solution.wheel2_geometry, options.bore2, text::report_bore2_too_large,
         text::report_bore2_too_small},
        {ExportIdlerOnly, solution.idler_geometry, options.idler_bore, text::report_idler_bore_too_large,
         text::report_idler_bore_too_small},
    };
    for (const Wheel& w : wheels) {
        // ExportChainOnly matches none of the three wheels, so every wheel is skipped and the
        // check returns 1.
        if (options.export_scope != ExportEverything && options.export_scope != w.alone) continue;
        const bool too_large = bore_too_large(w.geometry, w.bore);
        // The first failing wheel in the order wheel 1, wheel 2, idler stops the loop. Too large
        // is tested first, so it wins over too small.
        if (!too_large && !bore_too_small(w.bore)) continue;
        // The report's note, without its line end: here it is the one line of an error box.
        export_error_text = too_large ? w.too_large : w.too_small;
        while (!export_error_text.empty() && export_error_text.back() == '\n') export_error_text.pop_back();
        return 0;
    }
    return 1;
}

std::int64_t write_export_file(std::int64_t kind, const std::string& path, const DriveInput& input,
                               const DriveSolution& solution, const DriveOptions& options)
{
    // A kind outside the table goes through the fallback row and writes a 2D DXF.
    return export_kind_row(kind).writer(path, input, solution, options);
}
