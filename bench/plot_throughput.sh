#!/usr/bin/env bash
# Draws the ratios bench/cli_throughput.sh wrote as a bar chart (gnuplot, Debian's gnuplot-nox):
# each command's time over the time of `dd` copying the same file, lower is faster, the copy
# itself the dashed line at 1.
#
#   bench/plot_throughput.sh [results.dat [chart.png]]
#
# Defaults: build/cli_throughput.dat, and the chart beside it with the extension .png.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
data="${1:-$here/build/cli_throughput.dat}"
chart="${2:-${data%.dat}.png}"

[ -r "$data" ] || { echo "plot_throughput: no results at $data (run bench/cli_throughput.sh)" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "plot_throughput: needs gnuplot (Debian package 'gnuplot-nox')" >&2; exit 2; }

# The first line says when and where: "# date, machine, size, pairs, load ...".
subtitle=$(head -n 1 "$data" | sed -e 's/^# *//' -e 's/"/'"'"'/g')

# Columns: "label" ratio group load. The groups get a colour each.
gnuplot <<EOF
set terminal pngcairo size 1100,600 font "sans,10"
set output "$chart"
set title "quorvane-cli and its peers against dd bs=1M (lower is faster)\n{/*0.8 $subtitle}"
set ylabel "time / time of the copy"
# A far slower peer (gpg) would flatten the rest: the axis stops at 4, and a bar cut there still
# shows its value.
stats "$data" using 2 nooutput
top = STATS_max < 4 ? STATS_max * 1.15 : 4
set yrange [0:top]
set style fill solid 0.85 border -1
set boxwidth 0.7
set grid ytics
set xtics rotate by 35 right nomirror
set key top left opaque
set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead dashtype 2 linewidth 1.5
colour(group) = group eq "classic" ? 0x4C72B0 : group eq "strong" ? 0xC44E52 : \
                group eq "disk" ? 0x8172B2 : 0x999999
plot "$data" using 0:2:(colour(strcol(3))):xtic(1) with boxes linecolor rgb variable notitle, \
     "" using 0:(\$2 < top ? \$2 : top * 0.9):(sprintf("%.2f", \$2)) with labels offset 0, 0.8 \
        notitle, \
     NaN with boxes linecolor rgb "#4C72B0" title "classic methods", \
     NaN with boxes linecolor rgb "#C44E52" title "Strong (less the key derivation)", \
     NaN with boxes linecolor rgb "#8172B2" title "Strong on disk, against dd conv=fsync", \
     NaN with boxes linecolor rgb "#999999" title "peers"
EOF
echo "plot_throughput: chart written to $chart"
