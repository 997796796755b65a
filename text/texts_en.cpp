/*
 * Defines the English text for every key declared in texts.h. A program links either this table or
 * the Dutch one, and both define the same names. Patterns that contain "{}" are filled by
 * text::fill, which replaces each "{}" with the next value in order. Texts that end in "\n" are
 * warnings or notes, and the caller appends them one after another. Error texts carry no newline
 * and can be preceded by one of the wheel prefixes.
 */
#include "text/texts.h"

namespace text {

// The bounds appear only inside the wording, so they must be kept in step with the limits the
// solver enforces.
const char* const teeth_out_of_range = "Number of teeth must be between 6 and 250.";
const char* const invalid_chain_dimensions = "Invalid chain dimensions.";
const char* const tooth_form_failed = "Tooth form could not be constructed.";

const char* const unknown_chain_size = "Unknown chain size.";
// The prefixes end in ": " and are put before a sprocket error to say which wheel failed, as in
// "Idler: " followed by the tooth-count text.
const char* const prefix_wheel1 = "Z1: ";
const char* const prefix_wheel2 = "Z2: ";
const char* const prefix_idler = "Idler: ";
// The single "{}" receives the smallest allowed centre distance. The Dutch test shows 108.7.
const char* const wheels_overlap = "Centre distance too small: the wheels overlap (minimum {} mm).";
const char* const no_valid_input = "No valid input.";
const char* const centre_distance_too_small = "Centre distance too small.";
const char* const chain_cannot_be_laid = "The chain cannot be laid around the wheels (idler too close to a wheel?).";
// "{}" is the tight laid link count with two decimals. For the default drive it is 104.44.
const char* const chain_too_short = "Chain too short: at least {} links needed.";
const char* const idler_cannot_take_up =
    "The idler cannot take up that much slack: fewer links or a larger centre distance.";
const char* const idler_runs_into_wheel = "The idler runs into a wheel: fewer links or move the idler.";
// "{}" is the roller cap, shown as 20000.
const char* const chain_too_long = "The chain would be longer than the program lays (at most {} rollers).";
const char* const chain_barely_wraps_wheel1 =
    "The chain barely wraps wheel 1: fewer links, a larger centre distance or the idler further from wheel 1.";
// "{}" is the link count that was asked for.
const char* const chain_does_not_close_here =
    "The chain cannot close with {} links at this idler position: other links or move the idler.";
// Each warning ends in "\n" so that several can be concatenated into one text and every one keeps
// its own line.
const char* const warn_odd_links = "Odd number of links: an offset (cranked) link is needed.\n";
const char* const warn_idler_touches_wheel1 = "The idler touches wheel 1.\n";
const char* const warn_idler_touches_wheel2 = "The idler touches wheel 2.\n";
const char* const warn_idler_touches_tight_strand = "The idler touches the tight strand.\n";
const char* const warn_wrap_below_120 = "Wrap angle below 120\u00b0 on a sprocket.\n";
// The two values are filled in order as 30 and 50 times the pitch. For p = 12.7 that gives "381 -
// 635 mm".
const char* const warn_recommended_centre_distance = "Recommended centre distance: 30 to 50 x the pitch ({} - {} mm).\n";
// "{}" is the closing deviation in mm.
const char* const warn_chain_not_closed = "The chain does not close neatly (deviation {} mm).\n";

// The chain size follows, as in the report's first line "Chain 08B".
const char* const report_chain = "Chain ";
const char* const report_wheel1 = "Wheel 1 (driving)";
const char* const report_wheel2 = "Wheel 2";
const char* const report_idler = "Idler";
// The ratio follows, printed to four decimals: 34 / 17 gives 2.0000.
const char* const report_ratio = "Ratio i = Z2 / Z1 = ";
const char* const report_iso_links = "Links without idler (ISO): ";
const char* const report_tight_links = "Links (laid, tight): ";
const char* const report_chosen_links = "Chosen number of links: ";
const char* const report_chain_length = "Chain length: ";
const char* const report_centre_distance_without_idler = "Centre distance without idler: ";
const char* const report_idler_deflection = "Idler deflection: ";
const char* const report_idler_at = "Idler at (x, y): ";
// The leading "\n" puts the error on its own line after the report body. The Dutch test searches
// for exactly that newline before the error word.
const char* const report_error = "\nERROR: ";
// The bore notes below follow this heading. Each ends in "\n" so that they stack.
const char* const report_note = "\nNote:\n";
const char* const report_bore1_too_large = "Bore of Z1 is too large for the wheel.\n";
const char* const report_bore2_too_large = "Bore of Z2 is too large for the wheel.\n";
const char* const report_idler_bore_too_large = "Bore of the idler is too large for the wheel.\n";
// The 0.01 mm limit is part of the wording only.
const char* const report_bore1_too_small = "Bore of Z1 is too small to be cut (below 0.01 mm).\n";
const char* const report_bore2_too_small = "Bore of Z2 is too small to be cut (below 0.01 mm).\n";
const char* const report_idler_bore_too_small = "Bore of the idler is too small to be cut (below 0.01 mm).\n";
// The leading spaces indent this under the wheel's heading, like the other value lines.
const char* const report_pointed = "  pointed: ";
// Starts the indented tooth-width line. report_wrap follows on the same line, giving "  tooth
// width bf1 = 7.21   wrap 188.5°".
const char* const report_tooth_width = "  tooth width bf1 = ";
const char* const report_wrap = "   wrap ";

// Main window
const char* const cannot_open_display = "Zandrel: cannot open the display.\n";
// Used before any project is loaded. Later titles are built from title_prefix, the project name or
// title_new_project, title_modified_mark and title_suffix.
const char* const window_title_initial = "Zandrel - roller chain with sprockets (ISO 606 / DIN 8187 / DIN 8196)";
const char* const title_prefix = "Zandrel - ";
const char* const title_new_project = "new project";
const char* const title_modified_mark = " *";
const char* const title_suffix = "   (ISO 606 / DIN 8187 / DIN 8196)";
const char* const program_version_line = "Zandrel 1.00";
// Names the language this table supplies.
const char* const build_language = "en";
const char* const button_open = "Open...";
const char* const button_save = "Save";
const char* const button_save_as = "Save as...";
const char* const button_help = "Help";
const char* const tooltip_open = "Open project (Ctrl+O)";
const char* const tooltip_save = "Save project (Ctrl+S)";
const char* const tooltip_help = "User guide (F1) and About Zandrel";
// The tab separates the menu label from the shortcut text shown beside it.
const char* const menu_user_guide = "User guide\tF1";
const char* const menu_about = "About Zandrel";
const char* const label_chain = "Chain (ISO 606 / DIN 8187)";
const char* const label_z1 = "Teeth Z1 (driving wheel)";
const char* const label_z2 = "Teeth Z2";
const char* const label_centre_distance = "Centre distance a [mm]";
// 0 asks for the smallest even link count that fits around the wheels, as tooltip_links explains.
const char* const label_links = "Links (0 = automatic)";
const char* const tooltip_links = "0 = the smallest even number that fits around the wheels";
const char* const label_idler_teeth = "Idler teeth";
const char* const label_idler_position = "Idler position";
const char* const tooltip_idler_position = "Position along the slack strand: left = near Z1, right = near Z2 (or drag the idler in the drawing)";
// The leading space separates the number from the percent sign.
const char* const percent_suffix = " %";
const char* const idler_side_outside = "Idler outside the chain (pushes inwards)";
const char* const idler_side_inside = "Idler inside the chain (pushes outwards)";
const char* const label_bores = "Bore Z1 / Z2 [mm]";
const char* const tooltip_bore1 = "Bore of wheel 1, 0 = none";
const char* const tooltip_bore2 = "Bore of wheel 2, 0 = none";
const char* const label_idler_bore = "Idler bore [mm]";
const char* const check_rotate = "Rotate";
const char* const tooltip_speed = "Animation speed";
const char* const check_show_pitch_circles = "Show pitch circles";
const char* const check_export_pitch_circles = "Export pitch circles too";
const char* const scope_everything = "Export: everything, as shown";
const char* const scope_chain = "Export: the chain only";
const char* const scope_wheel1 = "Export: wheel 1 (Z1) only";
const char* const scope_wheel2 = "Export: wheel 2 (Z2) only";
const char* const scope_idler = "Export: the idler only";
const char* const button_dxf_2d = "2D DXF...";
const char* const button_step_2d = "2D STEP...";
const char* const button_dxf_3d = "3D DXF...";
const char* const button_step_3d = "3D STEP...";
const char* const button_stl = "STL...";
const char* const tooltip_dxf_2d = "2D drawing as shown: wheels, plates, pins and rollers as separate curves on their own layers";
const char* const tooltip_step_2d = "The same curves as STEP (AP214), every outline one closed curve";
const char* const tooltip_dxf_3d = "3D model as triangles (3DFACE), a layer per kind of part";
const char* const tooltip_step_3d = "3D model as solids (STEP AP214): every wheel, plate, bush, roller and pin its own solid";
const char* const tooltip_stl = "3D model as closed triangle mesh (binary STL), for example for 3D printing";
const char* const label_chord_tolerance = "3D chord tolerance [mm]";
const char* const tooltip_chord_tolerance = "Largest distance between the triangle mesh and the true shape; larger = smaller file";
const char* const chain_pitch_infix = "   p = ";

// Canvas
const char* const canvas_label_z1 = "Z1 = ";
// The tooth count follows each canvas label.
const char* const canvas_label_z2 = "Z2 = ";
const char* const canvas_label_idler = "idler";
// "{}" is the number of links.
const char* const canvas_strand_note = "Top: tight strand   bottom: slack strand with idler   {} links";
// The two values fill in order: the scale in px/mm first, then the time in ms.
const char* const canvas_status_line =
    "Wheel = zoom   drag = pan   drag idler = move it   double-click = fit   ({} px/mm, {} ms)";

// Project and preferences files
const char* const project_cannot_open = "Cannot open the file.";
const char* const project_not_zandrel = "This is not a Zandrel project.";
const char* const project_unknown_chain_size = "Unknown chain size in the project; 08B chosen.";
const char* const project_cannot_write = "Cannot write the file.";
const char* const project_open_title = "Open project";
const char* const project_save_title = "Save project";
const char* const project_filter = "Zandrel project (*.zdr)";
const char* const project_all_files_filter = "All files (*.*)";
// Follows "'" + file name.
const char* const project_overwrite_question = "' already exists. Overwrite?";
const char* const project_changed_question = "The project has been changed. Save changes?";
const char* const message_box_title = "Zandrel";
const char* const dialog_button_ok = "_OK";
const char* const dialog_button_cancel = "_Cancel";
const char* const dialog_button_yes = "_Yes";
const char* const dialog_button_no = "_No";
const char* const dialog_button_open = "_Open";
const char* const dialog_button_save = "_Save";

// User guide and About
const char* const user_guide_file_name = "zandrel_user_guide.html";
const char* const user_guide_title = "User guide";
// The path is appended after ":\n", so it stands on a line of its own. The same holds for the two
// browser messages.
const char* const user_guide_write_failed = "Cannot write the user guide to the temporary folder:\n";
const char* const user_guide_no_browser =
    "No browser could be started for the user guide (is xdg-open installed?). Open it yourself:\n";
const char* const user_guide_browser_failed =
    "The browser could not be started for the user guide. Open it yourself:\n";
// Both languages' About captions live in every table because the caller picks the language.
const char* const about_title_english = "About";
const char* const about_close_english = "Close";
const char* const about_title_dutch = "Over";
const char* const about_close_dutch = "Sluiten";

// Export
const char* const export_no_valid_drive = "There is no valid drive to export.";
const char* const export_title_prefix = "Export ";
// Each filter is a description and a pattern separated by '|'. The STEP filter lists two
// extensions separated by ';'.
const char* const export_filter_dxf = "DXF R12 (*.dxf)|*.dxf";
const char* const export_filter_step = "STEP AP214 (*.stp;*.step)|*.stp;*.step";
const char* const export_filter_stl = "STL (*.stl)|*.stl";
const char* const export_default_base_name = "zandrel";
const char* const export_3d_suffix = "_3d";
// The unit texts begin with a space because they follow the count, giving for example "120 curves
// written to\n" + path + "\n(" + size + " KB)".
const char* const export_unit_curves = " curves";
const char* const export_unit_triangles = " triangles";
const char* const export_unit_solids = " solids";
const char* const export_written_to = " written to\n";
const char* const export_size_open = "\n(";
const char* const export_size_close = " KB)";
// Plain upper-case identifiers, used both as DXF layer names and as STEP curve-set names.
const char* const layer_z1 = "Z1";
const char* const layer_z2 = "Z2";
const char* const layer_idler = "IDLER";
const char* const layer_inner_plate = "INNER_PLATE";
const char* const layer_outer_plate = "OUTER_PLATE";
const char* const layer_pin = "PIN";
const char* const layer_roller = "ROLLER";
const char* const layer_pitch_circle = "PITCH_CIRCLE";
const char* const layer_bush = "BUSH";
const char* const step_originating_system = "QX Zandrel";
const char* const step_description_2d = "Chain drive";
const char* const step_description_3d = "Chain drive 3D";
const char* const export_no_solid = "There is no solid to export.";
// The tooth count follows. The plate names are followed by a space, the link number and "a" or
// "b".
const char* const part_z1 = "Z1 = ";
const char* const part_z2 = "Z2 = ";
const char* const part_idler = "Idler z = ";
const char* const part_inner_plate = "Inner plate";
const char* const part_outer_plate = "Outer plate";
const char* const part_bush = "Bush";
const char* const part_roller = "Roller";
const char* const part_pin = "Pin";
// Raised when the triangle count does not fit the STL file's 32-bit count field. A larger chord
// tolerance gives fewer triangles.
const char* const stl_too_many_triangles = "Too many triangles for an STL file; choose a larger chord tolerance.";
// The chord tolerance goes between this prefix and stl_header_unit in the STL header.
const char* const stl_header_prefix = "QX Zandrel STL, mm, koordafwijking ";
const char* const stl_header_unit = " mm";

}  // namespace text
