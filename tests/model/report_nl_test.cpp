/*
 * Checks the Dutch build's drive report and messages. compute_drive fills a DriveSolution from a
 * DriveInput, and build_report_text turns the input, the options and the solution into the report
 * text. The second test reuses one input and one solution through a chain of compute_drive calls,
 * changing a few fields each time, so every expectation depends on the fields set before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/drive.h"
#include "model/report.h"

// Linked with the Dutch table: the same drive, reported in Dutch, with the
// same numbers and layout.
TEST(DutchReport, DefaultDriveWordForWord)
{
    // The default input gives z1 = 17, z2 = 34 and a 15-tooth idler, so the ratio is 34 / 17 =
    // 2.0000. The 106 chosen links at p = 12.700 give 106 × 12.7 = 1346.2 mm of chain.
    DriveInput in;
    DriveOptions options;
    DriveSolution solution;
    compute_drive(in, solution);
    EXPECT_EQ(build_report_text(in, options, solution), R"(Ketting 08B  (1/2")  ISO 606 / DIN 8187
  p = 12.700   d1 = 8.51   b1 = 7.75
  d2 = 4.45   h = 11.81

Wiel 1 (drijvend)
  z = 17   d = 69.116   df = 60.606
  da = 74.30  (72.11 .. 76.48)
  ri = 4.368   re = 25.67   α = 124.71°
  tandbreedte bf1 = 7.21   omspanning 188.5°

Wiel 2
  z = 34   d = 137.642   df = 129.132
  da = 143.12  (141.23 .. 145.01)
  ri = 4.368   re = 63.86   α = 127.35°
  tandbreedte bf1 = 7.21   omspanning 204.6°

Spanwiel
  z = 15   d = 61.084   df = 52.574
  da = 66.18  (63.92 .. 68.45)
  ri = 4.368   re = 22.47   α = 124.00°
  tandbreedte bf1 = 7.21   omspanning 33.1°

Overbrenging i = Z2 / Z1 = 2.0000
Schakels zonder spanwiel (ISO): 104.43
Schakels (gelegd, strak): 104.44
Gekozen aantal schakels: 106
Kettinglengte: 1346.2 mm
Hartafstand zonder spanwiel: 510.02 mm
Indrukking spanwiel: 70.54 mm
Spanwiel op (x, y): 249.20, -11.66
)");
}

TEST(DutchReport, ErrorsAndWarnings)
{
    DriveInput in;
    DriveOptions options;
    DriveSolution solution;
    // 300 lies above the 6 to 250 range, so the idler's tooth-count error comes back with the
    // idler prefix in front of it.
    in.idler_teeth = 300;
    compute_drive(in, solution);
    EXPECT_EQ(solution.error_text, "Spanwiel: Tandental moet tussen 6 en 250 liggen.");
    in.idler_teeth = 15;
    // 104 links are below the 104.44 that the default drive needs when laid tight, so the error
    // reports that number with two decimals.
    in.links = 104;
    compute_drive(in, solution);
    EXPECT_EQ(solution.error_text, "Ketting te kort: minstens 104.44 schakels nodig.");
    EXPECT_NE(build_report_text(in, options, solution).find("\nFOUT: Ketting te kort"), std::string::npos);
    // The values go to the fields in declaration order. The 160 links fall 0.01 short of the
    // 160.01 needed.
    compute_drive({0, 60, 60, 25, 400.0, 160, 0.55, 0}, solution);
    EXPECT_EQ(solution.error_text, "Ketting te kort: minstens 160.01 schakels nodig.");
    // 83 is odd, which gives the cranked-link warning. 350 mm is below 30 × 12.7 = 381, which
    // gives the range warning (381 to 635 mm). The two newline-ended warnings are joined in that
    // order.
    in.links = 83;
    in.centre_distance = 350.0;
    compute_drive(in, solution);
    EXPECT_EQ(solution.warning_text,
              "Oneven aantal schakels: er is een verkropte schakel nodig.\n"
              "Aanbevolen hartafstand: 30 tot 50 x de steek (381 - 635 mm).\n");
    in.centre_distance = 100.0;
    compute_drive(in, solution);
    EXPECT_EQ(solution.error_text, "Hartafstand te klein: de wielen overlappen (minimaal 108.7 mm).");
    // A NaN centre distance is turned down with the generic invalid-input text rather than a
    // geometric error.
    in.centre_distance = std::nan("");
    compute_drive(in, solution);
    EXPECT_EQ(solution.error_text, "Geen geldige invoer.");
    in.centre_distance = 1e9;
    // 0 links means automatic. A 1e9 mm centre distance would then need more rollers than the
    // 20000 cap.
    in.links = 0;
    compute_drive(in, solution);
    EXPECT_EQ(solution.error_text, "De ketting zou langer worden dan het programma legt (hoogstens 20000 rollen).");
    compute_drive({.size_index = 2, .z1 = 6, .z2 = 63, .idler_teeth = 19, .centre_distance = 162.185,
                   .idler_position = 0.747, .idler_outside = 0},
                  solution);
    EXPECT_EQ(solution.error_text, "De ketting omspant wiel 1 nauwelijks: minder schakels, een grotere hartafstand of "
                                   "het spanwiel verder van wiel 1.");
}
