# Main fields along the four boundaries of the run SIM_ID.
# kalnoz copies this template into kalnoz-output with every SIM_ID replaced by
# the run's identifier and runs gnuplot on the copy from the working folder.
# Each boundary field file holds one node a line: x, y, u, v, p, T (SI units);
# its first line, starting with #, names the columns.

west  = './kalnoz-output/kalnoz_SIM_ID_main_fields_west_boundary.dat'
east  = './kalnoz-output/kalnoz_SIM_ID_main_fields_east_boundary.dat'
south = './kalnoz-output/kalnoz_SIM_ID_main_fields_south_boundary.dat'
north = './kalnoz-output/kalnoz_SIM_ID_main_fields_north_boundary.dat'

set term png nocrop enhanced size 1920,1080
set style data linespoints
set grid
set key right top

# Symmetry line (south) and wall (north), against x.
set out './kalnoz-output/kalnoz_SIM_ID_main_fields_axis_wall.png'
set multiplot layout 2,2 title 'Main fields along the symmetry line and the wall, SIM_ID' noenhanced
set xlabel 'x (m)'
set ylabel 'p (Pa)'
plot south using 1:5 title 'symmetry line', north using 1:5 title 'wall'
set ylabel 'T (K)'
plot south using 1:6 title 'symmetry line', north using 1:6 title 'wall'
set ylabel 'u (m/s)'
plot south using 1:3 title 'symmetry line', north using 1:3 title 'wall'
set ylabel 'v (m/s)'
plot south using 1:4 title 'symmetry line', north using 1:4 title 'wall'
unset multiplot

# Inlet (west) and exit (east), against y from the axis to the wall.
set out './kalnoz-output/kalnoz_SIM_ID_main_fields_inlet_exit.png'
set multiplot layout 2,2 title 'Main fields across the inlet and the exit, SIM_ID' noenhanced
set xlabel 'y (m)'
set ylabel 'p (Pa)'
plot west using 2:5 title 'inlet', east using 2:5 title 'exit'
set ylabel 'T (K)'
plot west using 2:6 title 'inlet', east using 2:6 title 'exit'
set ylabel 'u (m/s)'
plot west using 2:3 title 'inlet', east using 2:3 title 'exit'
set ylabel 'v (m/s)'
plot west using 2:4 title 'inlet', east using 2:4 title 'exit'
unset multiplot
set out
