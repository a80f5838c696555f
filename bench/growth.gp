# The growth chart of scripts/bench: what one routed WM_COMMAND click costs against the number of
# controls that have a WM_COMMAND route.
#   gnuplot -e "data='bench-growth.dat'; out='docs/bench-growth.svg'" bench/growth.gp
# data columns: controls, windows, click microseconds, walk microseconds.
set terminal svg size 760,520 dynamic noenhanced font "sans,12" background rgb "white"
set output out
set title "Routed WM_COMMAND click against the number of routed controls (i686, Wine)"
set xlabel "controls with a WM_COMMAND route"
set ylabel "microseconds per click (median)"
set logscale x
set xrange [0.7:1500]
set yrange [0:*]
set key outside below Left reverse
set grid
plot data using 1:($2 == 1 ? $3 : 1/0) with linespoints lw 2 pt 7 \
       title "click sent to the parent (DispatcherProc, platform calls included)", \
     data using 1:($2 == 1 ? $4 : 1/0) with linespoints lw 2 pt 5 \
       title "the registry's walk alone (in-process)", \
     data using 1:($2 == 100 ? $3 : 1/0) with points pt 9 ps 2 \
       title "click, 1000 controls over 100 windows", \
     data using 1:($2 == 100 ? $4 : 1/0) with points pt 11 ps 2 \
       title "walk, 1000 controls over 100 windows"
