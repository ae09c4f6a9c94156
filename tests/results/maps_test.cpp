/*
 * Checks the two gnuplot scripts that plot_main_fields writes for the field maps: a colour script
 * with one image per field, and a contour script with one two-layer page per field. The first
 * tests compare a whole script with its expected records, so a changed order, blank or label fails
 * them. The later tests split the script into records and check rules instead: the outline's line
 * type, the fixed margins, the order of the gnuplot runs, and the record counts for extreme
 * identifiers. The tests read back files below ./kalnoz-output, named after the trimmed
 * identifier, so plot_main_fields must come before the reading.
 */
#include "results/maps.hpp"

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

// Adds nothing to the shared fixture; googletest takes the suite name from the class, and the
// tests reach gnuplot_runs() through it.
class Maps : public testing::ResultsDir {};

// Path prefix shared by the scripts and images of the identifier "run 1". The tests pass "  run 1
// " or "run 1" and expect the same prefix, so the outer blanks must go and the inner one must
// stay.
const std::string P = "./kalnoz-output/kalnoz-run 1";
// The one data file that the expected splot commands read: columns 1 and 2 are the position, 3 to
// 10 the fields p, ro, T, u, v, M, psi and vtp, and 11 the outline flag. A change in the column
// order of that file must be followed in both scripts.
const std::string D = "./kalnoz-output/kalnoz-run 1-main-fields.dat";

// After ten records of common settings, each field takes two records, a new output name and then
// its splot. The output has to be set first, since gnuplot draws into whatever output is current.
// The title reads "Fieldsrun 1" because the trimmed identifier follows the word directly, without
// a blank.
TEST_F(Maps, ColourScriptDrawsTheEightFieldsUnderOneTitle) {
    plot_main_fields(1, "  run 1 ");
    EXPECT_EQ(read_file(P + "-main-fields-color.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set style data pm3d",
                       " set ticslevel 0",
                       " set view map",
                       " set pm3d map",
                       " set palette",
                       " set xlabel 'x (m)'",
                       " set ylabel 'y (m)'",
                       " set timestamp",
                       " set title 'Fieldsrun 1'",
                       " set out '" + P + "-p-field-color.png'",
                       "splot '" + D + "' using 1:2:3 title 'p (Pa)' ",
                       " set out '" + P + "-ro-field-color.png'",
                       "splot '" + D + "' using 1:2:4 title 'ro (kg/m3)' ",
                       " set out '" + P + "-T-field-color.png'",
                       "splot '" + D + "' using 1:2:5 title 'T (K)' ",
                       " set out '" + P + "-u-field-color.png'",
                       "splot '" + D + "' using 1:2:6 title 'u (m/s)' ",
                       " set out '" + P + "-v-field-color.png'",
                       "splot '" + D + "' using 1:2:7 title 'v (m/s)' ",
                       " set out '" + P + "-M-field-color.png'",
                       "splot '" + D + "' using 1:2:8 title 'M' ",
                       " set out '" + P + "-psi-field-color.png'",
                       "splot '" + D + "' using 1:2:9 title 'psi (kg/s)' ",
                       " set out '" + P + "-vtp-field-color.png'",
                       "splot '" + D + "' using 1:2:10 title 'vtp (Pa.s)' "}));
}

// A page lays two plots over each other in one image: the field with 20 contour levels, then
// column 11 with a single level. gnuplot settings last until changed, so each page sets the 20
// levels again after the previous outline left them at 1. For the same reason the pages after p
// switch the time stamp back on and restore the number format of the labels, which the outline had
// replaced by a word. The output name comes before "set multiplot" because gnuplot does not let
// the output change inside multiplot.
TEST_F(Maps, ContourScriptGivesEachFieldAPageWithTheOutline) {
    // The time stamp is switched off between the two plots of a page, so the second one does not
    // print it over the first. The p page can do without switching it on because the common
    // settings at the top have just done so.
    plot_main_fields(0, "  run 1 ");
    // The p block has no time stamp and no label format of its own, a key
    // without "top" and a contour tail without the closing blank; only ro sets
    // a box width and its outline tail ends with a blank; only v has blanks
    // around its outline label.
    EXPECT_EQ(read_file(P + "-main-fields-nivel.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set style increment user",
                       " set contour",
                       " unset surface",
                       " set cntrparam linear",
                       " set cntrparam levels 20",
                       " set cntrparam points 800",
                       " set view 0,0",
                       " set xlabel 'x (m)'",
                       " set ylabel 'r (m)'",
                       " unset ztics",
                       " set timestamp",
                       " set grid",
                       " set margins at screen 0.12, at screen 0.88, at screen 0.12, at screen 0.92",
                       " set title 'Fieldsrun 1'",
                       // p
                       "", "# Grafico das isobaricas", "",
                       " set title 'p run 1'",
                       "set out '" + P + "-p-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left title 'Pressão (Pa)'",
                       "splot '" + D + "' using 1:2:3 title '' with lines lw 3",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // ro
                       "", "# Grafico das curvas de ro constante", "",
                       " set timestamp",
                       " set title 'ro run 1'",
                       "set out '" + P + "-ro-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'Ro (kg/m3)'",
                       " set clabel '%8.1e'",
                       " set boxwidth 20",
                       "splot '" + D + "' using 1:2:4 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title '' ",
                       " unset multiplot",
                       // T
                       "", "# Grafico das isotermas", "",
                       " set timestamp",
                       " set title 'T run 1'",
                       "set out '" + P + "-T-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'T (K)'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:5 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // u
                       "", "# Grafico das curvas de u constante", "",
                       " set timestamp",
                       " set title 'u run 1'",
                       "set out '" + P + "-u-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'U (m/s)'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:6 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // v
                       "", "# Grafico das curvas de v constante", "",
                       " set timestamp",
                       " set title 'v run 1'",
                       "set out '" + P + "-v-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'V (m/s)'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:7 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel ' Contorno '",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // M
                       "", "# Grafico das curvas de M constante", "",
                       " set timestamp",
                       " set title 'M run 1'",
                       "set out '" + P + "-M-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'Mach'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:8 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // psi
                       "", "# Grafico das curvas de psi constante", "",
                       " set timestamp",
                       " set title 'Psi run 1'",
                       "set out '" + P + "-psi-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'Psi (kg/s)'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:9 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot",
                       // vtp
                       "", "# Grafico das curvas de vtp constante", "",
                       " set timestamp",
                       " set title 'Vtp run 1'",
                       "set out '" + P + "-vtp-field-nivel.png'",
                       " set multiplot",
                       " set cntrparam levels 20",
                       " set key box outside left top title 'Vtp (Pa.s)'",
                       " set clabel '%8.1e'",
                       "splot '" + D + "' using 1:2:10 title '' with lines lw 3 ",
                       " unset timestamp",
                       " set cntrparam levels 1",
                       " set key box outside left bottom title ''",
                       " set clabel 'Contorno'",
                       "splot '" + D + "' using 1:2:11 with lines lt 7 lw 3 title ''",
                       " unset multiplot"}));
}

// gnuplot draws contour level k of a plot in line type lt + k and draws line
// type -2 not at all; the outline flag has a single level, so lt 7 gives the
// solid black line type 8. Both plots of a page keep the margins fixed on the
// screen before the first page, whatever the size of their keys.
TEST_F(Maps, ContourPagesDrawAVisibleOutlineInTheFieldsPlotArea) {
    // This test looks at the meaning of the records rather than their full text, so it keeps
    // holding when labels or titles change, as long as the margin, page and outline records keep
    // their form.
    plot_main_fields(0, "run 1");
    const auto script = split_records(read_file(P + "-main-fields-nivel.gnu"));
    int outlines = 0, pages = 0;
    std::vector<std::string> margins;
    // The records are walked in file order, which lets the page count so far tell whether a record
    // stands before the first page or within the pages.
    for (const std::string& r : script) {
        // The bare word also matches the single-side settings such as lmargin or tmargin, so these
        // cannot move the plot area unnoticed either.
        if (r.find("margin") != std::string::npos) {
            EXPECT_EQ(pages, 0) << "margins changed within the pages: " << r;
            margins.push_back(r);
        }
        // The whole record is compared, so "unset multiplot" does not count as a new page.
        if (r == " set multiplot") ++pages;
        // A position of 0 from rfind with start 0 means that the record begins with the text. The
        // blank after 11 ends the column number, so that a longer number starting with 11 would
        // not match.
        if (r.rfind("splot '", 0) == 0 && r.find("using 1:2:11 ") != std::string::npos) {
            ++outlines;
            // The blank at the end belongs to the pattern: it makes sure that the width is exactly
            // 3 and that another option, here the title, follows.
            EXPECT_NE(r.find(" with lines lt 7 lw 3 "), std::string::npos) << r;
        }
    }
    // These two counts keep the loop from passing on an empty or shortened script, in which its
    // inner checks would never run. Eight fields give eight pages with one outline each.
    EXPECT_EQ(pages, 8);
    EXPECT_EQ(outlines, 8);
    // Comparing the whole list demands exactly one margin record; a second one before the first
    // page would pass the check in the loop but fail here.
    EXPECT_EQ(margins,
              std::vector<std::string>{" set margins at screen 0.12, at screen 0.88, at screen 0.12, at screen 0.92"});
}

// The list is compared in order, so the colour script must be run first, and each script exactly
// once.
TEST_F(Maps, GnuplotRunsOnTheColourScriptThenOnTheContourScript) {
    plot_main_fields(1, "run 1");
    EXPECT_EQ(gnuplot_runs(), (std::vector<std::string>{P + "-main-fields-color.gnu", P + "-main-fields-nivel.gnu"}));
}

// The two cases are the ends of the identifier's range: 100 characters with nothing to trim, and
// 100 blanks that trim to nothing and leave names such as
// "./kalnoz-output/kalnoz--main-fields.dat". In both, a long name must not break a record into two
// lines, which the record counts would show.
TEST_F(Maps, ScriptsHoldOneRecordPerLineForAnyIdentifier) {
    struct Case {
        // sim_id is what is passed in, id what must be left of it in names and titles.
        std::string sim_id, id;
    };
    const Case cases[] = {{std::string(100, 'k'), std::string(100, 'k')}, {std::string(100, ' '), ""}};
    for (const Case& c : cases) {
        // The length, 100 or 0, names the failing case in the message without printing the
        // identifier.
        SCOPED_TRACE(c.id.size());
        // An earlier, longer script of the same name ends where this one ends.
        testing::write_file("./kalnoz-output/kalnoz-" + c.id + "-main-fields-color.gnu", std::string(5000, 'x'));
        plot_main_fields(1, c.sim_id);
        const std::string prefix = "./kalnoz-output/kalnoz-" + c.id;
        const auto colour = split_records(read_file(prefix + "-main-fields-color.gnu"));
        const auto contour = split_records(read_file(prefix + "-main-fields-nivel.gnu"));
        // Ten common records and two for each of the eight fields: 10 + 8 * 2 = 26. Both size
        // checks are assertions because the indexing below needs the records to exist.
        ASSERT_EQ(colour.size(), 26u);
        // 15 common records, 15 on each of the eight pages, two more on the seven pages after p
        // (time stamp and label format) and the box width of ro: 15 + 120 + 14 + 1 = 150.
        ASSERT_EQ(contour.size(), 15u + 8u * 15u + 7u * 2u + 1u);
        // The title is the last of the ten common records, hence index 9; the first output name
        // and splot follow at 10 and 11.
        EXPECT_EQ(colour[9], " set title 'Fields" + c.id + "'");
        EXPECT_EQ(colour[10], " set out '" + prefix + "-p-field-color.png'");
        EXPECT_EQ(colour[11], "splot '" + prefix + "-main-fields.dat' using 1:2:3 title 'p (Pa)' ");
        // The common records take indices 0 to 14 and the blank, heading and blank of the p page
        // 15 to 17, so its title is at 18 and its output name at 19.
        EXPECT_EQ(contour[18], " set title 'p " + c.id + "'");
        EXPECT_EQ(contour[19], "set out '" + prefix + "-p-field-nivel.png'");
    }
}

}  // namespace
}  // namespace kalnoz
