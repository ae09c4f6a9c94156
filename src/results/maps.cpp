#include "results/maps.hpp"

#include "common/fmt_output.hpp"
#include "common/free_output.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

namespace {

// Texts of one field in the colour script.
struct ColourMap {
    const char* image_suffix;
    const char* plot_tail;
};

constexpr ColourMap colour_maps[] = {
    {"-p-field-color.png'", "' using 1:2:3 title 'p (Pa)' "},
    {"-ro-field-color.png'", "' using 1:2:4 title 'ro (kg/m3)' "},
    {"-T-field-color.png'", "' using 1:2:5 title 'T (K)' "},
    {"-u-field-color.png'", "' using 1:2:6 title 'u (m/s)' "},
    {"-v-field-color.png'", "' using 1:2:7 title 'v (m/s)' "},
    {"-M-field-color.png'", "' using 1:2:8 title 'M' "},
    {"-psi-field-color.png'", "' using 1:2:9 title 'psi (kg/s)' "},
    {"-vtp-field-color.png'", "' using 1:2:10 title 'vtp (Pa.s)' "},
};

// Texts of one field in the contour script; the p block comes first and
// relies on the header's time stamp and the default label format. gnuplot 5
// draws contour level k of a plot in line type lt + k, and line type -2 not at
// all: the outline's single level, plotted from line type 7, comes out as a
// solid line of type 8, black.
struct ContourMap {
    const char* comment;
    const char* title_head;
    const char* image_suffix;
    const char* key;
    const char* contour_tail;
    const char* outline_label;
    const char* outline_tail;
};

constexpr ContourMap contour_maps[] = {
    {"# Grafico das isobaricas", "set title 'p ", "-p-field-nivel.png'",
     "set key box outside left title 'Pressão (Pa)'", "' using 1:2:3 title '' with lines lw 3",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de ro constante", "set title 'ro ", "-ro-field-nivel.png'",
     "set key box outside left top title 'Ro (kg/m3)'", "' using 1:2:4 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title '' "},
    {"# Grafico das isotermas", "set title 'T ", "-T-field-nivel.png'",
     "set key box outside left top title 'T (K)'", "' using 1:2:5 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de u constante", "set title 'u ", "-u-field-nivel.png'",
     "set key box outside left top title 'U (m/s)'", "' using 1:2:6 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de v constante", "set title 'v ", "-v-field-nivel.png'",
     "set key box outside left top title 'V (m/s)'", "' using 1:2:7 title '' with lines lw 3 ",
     "set clabel ' Contorno '", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de M constante", "set title 'M ", "-M-field-nivel.png'",
     "set key box outside left top title 'Mach'", "' using 1:2:8 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de psi constante", "set title 'Psi ", "-psi-field-nivel.png'",
     "set key box outside left top title 'Psi (kg/s)'", "' using 1:2:9 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
    {"# Grafico das curvas de vtp constante", "set title 'Vtp ", "-vtp-field-nivel.png'",
     "set key box outside left top title 'Vtp (Pa.s)'", "' using 1:2:10 title '' with lines lw 3 ",
     "set clabel 'Contorno'", "' using 1:2:11 with lines lt 7 lw 3 title ''"},
};

}  // namespace

void plot_main_fields([[maybe_unused]] int sem_g, const std::string& sim_id) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    const std::string prefix = out_prefix(sim_id);
    const std::string data = prefix + "-main-fields.dat";
    const std::string colour_script = prefix + "-main-fields-color.gnu";
    const std::string contour_script = prefix + "-main-fields-nivel.gnu";

    open_png_script(unit, colour_script);
    write_script(unit, "set style data pm3d");
    write_script(unit, "set ticslevel 0");
    write_script(unit, "set view map");
    write_script(unit, "set pm3d map");
    write_script(unit, "set palette");
    write_script(unit, "set xlabel 'x (m)'");
    write_script(unit, "set ylabel 'y (m)'");
    write_script(unit, time_stamp_on);
    write_script(unit, "set title 'Fields" + id + "'");
    for (const ColourMap& m : colour_maps) {
        write_script(unit, "set out '", prefix, m.image_suffix);
        write_fmt(unit, "(A,A,A)", "splot '", data, m.plot_tail);
    }
    run_plot_script(unit, colour_script);

    open_png_script(unit, contour_script);
    write_script(unit, "set style increment user");
    write_script(unit, "set contour");
    write_script(unit, "unset surface");
    write_script(unit, "set cntrparam linear");
    write_script(unit, "set cntrparam levels 20");
    write_script(unit, "set cntrparam points 800");
    write_script(unit, "set view 0,0");
    write_script(unit, "set xlabel 'x (m)'");
    write_script(unit, "set ylabel 'r (m)'");
    write_script(unit, "unset ztics");
    write_script(unit, time_stamp_on);
    write_script(unit, "set grid");
    // The two plots of a page have keys of different sizes, and gnuplot makes
    // room for a key even inside character margins: margins fixed on the screen
    // give both plots one area, so the axes, labels and title are drawn once.
    write_script(unit, "set margins at screen 0.12, at screen 0.88, at screen 0.12, at screen 0.92");
    write_script(unit, "set title 'Fields" + id + "'");
    for (int k = 0; k < 8; ++k) {
        const ContourMap& m = contour_maps[k];
        const bool first = (k == 0);
        // Each page: the field's 20 levels with the time stamp, then the single
        // level of the outline flag without it.
        write_fmt(unit, "(/,A,/)", m.comment);
        if (!first) write_script(unit, time_stamp_on);
        write_script(unit, m.title_head + id + "'");
        write_fmt(unit, "(A,A,A)", "set out '", prefix, m.image_suffix);
        write_script(unit, "set multiplot");
        write_script(unit, "set cntrparam levels 20");
        write_script(unit, m.key);
        if (!first) write_script(unit, "set clabel '%8.1e'");
        if (k == 1) write_script(unit, "set boxwidth 20");  // the ro block only
        write_fmt(unit, "(A,A,A)", "splot '", data, m.contour_tail);
        write_script(unit, time_stamp_off);
        write_script(unit, "set cntrparam levels 1");
        write_script(unit, "set key box outside left bottom title ''");
        write_script(unit, m.outline_label);
        write_fmt(unit, "(A,A,A)", "splot '", data, m.outline_tail);
        write_script(unit, "unset multiplot");
    }
    run_plot_script(unit, contour_script);
}

}  // namespace kalnoz
