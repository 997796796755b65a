/*
 * Implements the view transform, the clip tests and the path builders declared in the header, all
 * working on one shared view state: zoom, view centre, canvas size and the clip rectangle. Model
 * points go through world_to_screen into ScreenLists, are thinned or forced in by
 * append_screen_point, clipped by Liang-Barsky (polylines) or Sutherland-Hodgman (polygons), and
 * only then reach cairo's current path. clip_t0 and clip_t1 carry one clipping's result to the
 * code that reads it right after. The canvas size and clip rectangle must be set before any
 * builder runs, as the redraw does at its start.
 */
#include "app/shell/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "model/drive.h"

double zoom = 1.0;
double view_centre_x = 0.0;
double view_centre_y = 0.0;
double device_scale = 1.0;
int canvas_width = 0;
int canvas_height = 0;

// These starting values are what set_clip_rect_from_canvas(0, 0) would give.
double clip_xmin = -40.0;
double clip_xmax = 40.0;
double clip_ymin = -40.0;
double clip_ymax = 40.0;
// Written by every clip_segment_liang_barsky call and read by add_clipped_segment straight after;
// any clipping in between would overwrite them.
double clip_t0 = 0.0;
double clip_t1 = 1.0;

namespace {

// t = 0 gives a and t = 1 gives b; both clippers use it to place a cut point.
Point2D along(Point2D a, Point2D b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace

Point2D world_to_screen(double x, double y)
{
    // W/2 as a real number: a canvas of odd width has its centre between two columns.
    return {canvas_width / 2.0 + (x - view_centre_x) * zoom, canvas_height / 2.0 - (y - view_centre_y) * zoom};
}

// Inverse of world_to_screen, y flipped back. Example: canvas 800 x 600, zoom 2, centre (0, 0):
// pixel (500, 200) gives (50, 50) mm.
Point2D screen_to_world(double X, double Y)
{
    return {view_centre_x + (X - canvas_width / 2.0) / zoom, view_centre_y - (Y - canvas_height / 2.0) / zoom};
}

// Example: 1280 x 860 gives x from -40 to 1320 and y from -40 to 900.
void set_clip_rect_from_canvas(double width, double height)
{
    clip_xmin = -40.0;
    clip_ymin = -40.0;
    clip_xmax = width + 40.0;
    clip_ymax = height + 40.0;
}

// Compares the circle's bounding square, so a circle whose square touches a corner of the
// rectangle counts as on screen though it may miss it; it errs toward drawing.
std::int64_t circle_offscreen(double x, double y, double r)
{
    const Point2D c = world_to_screen(x, y);
    const double R = r * zoom + 2.0;
    return (c.x + R < clip_xmin || c.x - R > clip_xmax || c.y + R < clip_ymin || c.y - R > clip_ymax) ? 1 : 0;
}

// A radius of 2 pixels or less (or NaN) gives R <= 0, which counts as not enclosing.
std::int64_t circle_encloses_clip(double x, double y, double r)
{
    const Point2D c = world_to_screen(x, y);
    const double R = r * zoom - 2.0;
    if (!(R > 0.0)) return 0;
    // The rectangle's farthest corner from the centre decides.
    const double dx = std::max(c.x - clip_xmin, clip_xmax - c.x);
    const double dy = std::max(c.y - clip_ymin, clip_ymax - c.y);
    return dx * dx + dy * dy < R * R ? 1 : 0;
}

std::int64_t clip_edge_inside(Point2D p, int edge)
{
    switch (edge) {
    case 0: return p.x >= clip_xmin ? 1 : 0;
    case 1: return p.x <= clip_xmax ? 1 : 0;
    case 2: return p.y >= clip_ymin ? 1 : 0;
    default: return p.y <= clip_ymax ? 1 : 0;
    }
}

Point2D clip_edge_intersection(Point2D a, Point2D b, int edge)
{
    double t = 0.0;
    switch (edge) {
    case 0: t = (clip_xmin - a.x) / (b.x - a.x); break;
    case 1: t = (clip_xmax - a.x) / (b.x - a.x); break;
    case 2: t = (clip_ymin - a.y) / (b.y - a.y); break;
    default: t = (clip_ymax - a.y) / (b.y - a.y); break;
    }
    return along(a, b, t);
}

std::int64_t clip_segment_liang_barsky(Point2D a, Point2D b)
{
    // Starts from the whole segment and narrows the interval edge by edge. Example: a = (-100,
    // 10), b = (100, 10), rectangle -40..40: edge 0 gives t0 = 0.3, edge 1 gives t1 = 0.7, so x
    // runs from -40 to 40.
    clip_t0 = 0.0;
    clip_t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - clip_xmin, clip_xmax - a.x, a.y - clip_ymin, clip_ymax - a.y};
    for (int edge = 0; edge < 4; ++edge) {
        // Parallel to this edge: wholly outside it when q < 0, otherwise the edge sets no limit.
        if (p[edge] == 0.0) {
            if (q[edge] < 0.0) return 0;
        } else if (p[edge] < 0.0) {
            const double r = q[edge] / p[edge];
            if (r > clip_t1) return 0;
            if (r > clip_t0) clip_t0 = r;
        } else {
            // Leaving this edge: r can only lower t1.
            const double r = q[edge] / p[edge];
            if (r < clip_t0) return 0;
            if (r < clip_t1) clip_t1 = r;
        }
    }
    return 1;
}

void add_clipped_segment(cairo_t* cr, Point2D a, Point2D b, std::int64_t& pen)
{
    if (!clip_segment_liang_barsky(a, b)) {
        pen = 0;
        return;
    }
    // A new sub-path starts when nothing continues it or when the segment enters the rectangle
    // part-way; otherwise the line joins the previous end.
    if (pen == 0 || clip_t0 > 0.0) {
        const Point2D s = along(a, b, clip_t0);
        cairo_move_to(cr, s.x, s.y);
    }
    const Point2D e = along(a, b, clip_t1);
    cairo_line_to(cr, e.x, e.y);
    // Only a segment whose own end is visible lets the next one continue; one cut at its exit
    // leaves the pen up.
    pen = clip_t1 >= 1.0 ? 1 : 0;
}

void append_screen_point(ScreenList& list, double x, double y, std::int64_t force)
{
    const Point2D s = world_to_screen(x, y);
    // Each coordinate by itself: cheaper than a distance, and just as good at
    // thinning an outline seen small.
    if (force == 0 && !list.empty() && std::fabs(s.x - list.back().x) < 0.4 && std::fabs(s.y - list.back().y) < 0.4)
        return;
    list.push_back(s);
}

void screen_circle_polygon(double x, double y, double r, ScreenList& list)
{
    list.clear();
    // Example: r zoom = 100 pixels gives ceil(6 * 10) = 60 points; at 10^6 pixels it would be
    // 6000, held to 4000.
    double count = std::ceil(6.0 * std::sqrt(r * zoom));
    if (!(count >= 16.0)) count = 16.0;  // also a NaN from a negative radius
    if (count > 4000.0) count = 4000.0;
    const int n = static_cast<int>(count);
    list.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        append_screen_point(list, x + r * std::cos(angle), y + r * std::sin(angle), 1);
    }
}

void build_clipped_polyline_path(cairo_t* cr, const ScreenList& list, std::int64_t closed)
{
    // Fewer than two points form no segment and add nothing.
    if (list.size() < 2) return;
    std::int64_t pen = 0;
    Point2D prev = list.front();
    for (std::size_t i = 1; i < list.size(); ++i) {
        add_clipped_segment(cr, prev, list[i], pen);
        prev = list[i];
    }
    // The closing segment is added as a line, not a close-path, so a dash pattern runs through the
    // seam unbroken.
    if (closed == 1) add_clipped_segment(cr, prev, list.front(), pen);
}

void clip_polygon_and_build_path(cairo_t* cr, ScreenList& list)
{
    ScreenList out;
    // Each edge can add a point where the polygon crosses it, hence the spare room.
    out.reserve(list.size() + 8);
    for (int edge = 0; edge < 4; ++edge) {
        if (list.empty()) return;
        out.clear();
        // The last point is the predecessor of the first, which closes the polygon for this edge.
        Point2D s = list.back();
        std::int64_t s_inside = clip_edge_inside(s, edge);
        for (const Point2D& e : list) {
            const std::int64_t e_inside = clip_edge_inside(e, edge);
            if (e_inside) {
                if (!s_inside) out.push_back(clip_edge_intersection(s, e, edge));
                out.push_back(e);
            } else if (s_inside) {
                out.push_back(clip_edge_intersection(s, e, edge));
            }
            s = e;
            s_inside = e_inside;
        }
        // The swap leaves the clipped result in the caller's list; an edge that removes every
        // point ends the clipping with nothing added.
        std::swap(list, out);
    }
    if (list.size() < 3) return;
    cairo_move_to(cr, list.front().x, list.front().y);
    for (std::size_t i = 1; i < list.size(); ++i) cairo_line_to(cr, list[i].x, list[i].y);
    cairo_close_path(cr);
}

void build_polygon_path(cairo_t* cr, ScreenList& list)
{
    // The fast path below gives cairo the points as they are when all lie inside the rectangle.
    if (list.size() < 3) return;
    for (const Point2D& p : list) {
        if (!(p.x >= clip_xmin && p.x <= clip_xmax && p.y >= clip_ymin && p.y <= clip_ymax)) {
            clip_polygon_and_build_path(cr, list);
            return;
        }
    }
    cairo_move_to(cr, list.front().x, list.front().y);
    for (std::size_t i = 1; i < list.size(); ++i) cairo_line_to(cr, list[i].x, list[i].y);
    cairo_close_path(cr);
}

void build_outline_ring_path(cairo_t* cr, std::span<const Point2D> polygon, double half_width)
{
    // Every corner once: a point repeated (by the clipping) has no direction.
    ScreenList corner;
    corner.reserve(polygon.size());
    for (const Point2D& p : polygon)
        if (corner.empty() || p.x != corner.back().x || p.y != corner.back().y) corner.push_back(p);
    // The closing point repeated at the end would give the last edge zero length.
    while (corner.size() > 1 && corner.back().x == corner.front().x && corner.back().y == corner.front().y)
        corner.pop_back();
    const std::size_t n = corner.size();
    if (n < 3) return;

    // Consecutive corners now differ, so no length below is zero.
    ScreenList along_edge(n);  // unit direction from corner i to corner i + 1
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D& a = corner[i];
        const Point2D& b = corner[i + 1 < n ? i + 1 : 0];
        const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        along_edge[i] = {(b.x - a.x) / length, (b.y - a.y) / length};
    }
    ScreenList left;
    ScreenList right;
    left.reserve(n + 8);
    right.reserve(n + 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Point2D in = along_edge[i > 0 ? i - 1 : n - 1];
        const Point2D out = along_edge[i];
        const Point2D in_normal{-in.y * half_width, in.x * half_width};
        const Point2D out_normal{-out.y * half_width, out.x * half_width};
        const Point2D& p = corner[i];
        // Offsetting the corner by (in_normal + out_normal) / (1 + cos) puts it half_width from
        // both offset edges; a right angle gives cos = 0 and a mitre half_width times sqrt 2 long.
        const double cosine = in.x * out.x + in.y * out.y;
        // cairo's test with its mitre limit of 10: 2 <= 10^2 (1 + cos).
        if (2.0 <= 100.0 * (1.0 + cosine)) {
            const double k = 1.0 / (1.0 + cosine);
            const Point2D mitre{(in_normal.x + out_normal.x) * k, (in_normal.y + out_normal.y) * k};
            left.push_back({p.x + mitre.x, p.y + mitre.y});
            right.push_back({p.x - mitre.x, p.y - mitre.y});
        } else {
            left.push_back({p.x + in_normal.x, p.y + in_normal.y});
            left.push_back({p.x + out_normal.x, p.y + out_normal.y});
            right.push_back({p.x - in_normal.x, p.y - in_normal.y});
            right.push_back({p.x - out_normal.x, p.y - out_normal.y});
        }
    }
    // The right side forwards and the left side backwards: whichever way the
    // polygon runs, the outer of the two then runs the same way round.
    cairo_move_to(cr, right.front().x, right.front().y);
    for (std::size_t i = 1; i < right.size(); ++i) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
    cairo_move_to(cr, left.back().x, left.back().y);
    for (std::size_t i = left.size() - 1; i-- > 0;) cairo_line_to(cr, left[i].x, left[i].y);
    cairo_close_path(cr);
}

void build_circle_path(cairo_t* cr, double x, double y, double r)
{
    const double R = r * zoom;
    const Point2D c = world_to_screen(x, y);
    // A true arc only while it is wholly inside the rectangle and under 20000 pixels in radius;
    // anything else becomes a polygon of at most 4000 points clipped to the rectangle.
    if (R < 20000.0 && clip_xmin < c.x - R && c.x + R < clip_xmax && clip_ymin < c.y - R && c.y + R < clip_ymax) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, R, 0.0, 2.0 * std::numbers::pi);
        cairo_close_path(cr);
        return;
    }
    build_clipped_circle_polygon_path(cr, x, y, r);
}

void build_clipped_circle_polygon_path(cairo_t* cr, double x, double y, double r)
{
    ScreenList list;
    screen_circle_polygon(x, y, r, list);
    clip_polygon_and_build_path(cr, list);
}

void build_segment_path_mm(cairo_t* cr, double x1, double y1, double x2, double y2)
{
    ScreenList list;
    list.reserve(2);
    // Both ends forced: a segment shorter than 0.4 pixel still keeps two points.
    append_screen_point(list, x1, y1, 1);
    append_screen_point(list, x2, y2, 1);
    build_clipped_polyline_path(cr, list, 0);
}

void build_circle_outline_path(cairo_t* cr, double x, double y, double r)
{
    ScreenList list;
    screen_circle_polygon(x, y, r, list);
    build_clipped_polyline_path(cr, list, 1);
}

double min_of_two(double a, double b)
{
    return a < b ? a : b;
}

void fit_view_to_drive(double width, double height)
{
    const DriveSolution& s = drive_solution;
    if (!s.valid) return;
    const double da1 = s.wheel1_geometry.tip_diameter;
    const double da2 = s.wheel2_geometry.tip_diameter;
    const double dai = s.idler_geometry.tip_diameter;
    const double a = drive_input.centre_distance;

    // Wheel 1 is centred at x = 0 and wheel 2 at the centre distance, each spanning its tip
    // diameter.
    const double xmin = -da1 / 2.0;
    const double xmax = a + da2 / 2.0;
    double ymax = (da1 > da2 ? da1 : da2) / 2.0;
    double ymin = -ymax;
    if (s.laid) {
        // The idler may reach beyond the wheels in y only: it sits between them.
        const double yi = s.circles[Idler].y;
        if (yi - dai / 2.0 < ymin) ymin = yi - dai / 2.0;
        if (yi + dai / 2.0 > ymax) ymax = yi + dai / 2.0;
    }
    view_centre_x = (xmin + xmax) / 2.0;
    view_centre_y = (ymin + ymax) / 2.0;
    // Example: canvas 1280 x 860, drive 400 mm wide and 200 mm high: min(1240 / 400, 770 / 200) =
    // 3.1 px/mm.
    zoom = min_of_two((width - 40.0) / (xmax - xmin), (height - 90.0) / (ymax - ymin));
    // A span of zero or a canvas too small for its margins gives an infinite, zero or negative
    // zoom, replaced by 1.0.
    if (!(zoom > 0.0) || !std::isfinite(zoom)) zoom = 1.0;
}
