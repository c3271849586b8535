#!/usr/bin/env bash
# A whole session in the real window, played like a person would: the menu, the level
# select, level 1 shot by shot until it ends, back to the menu, quit, start again. The
# screenshots are checked for what must show, the documents directory for what must last.
#
# Usage: window_session.sh GAME [ARTIFACT_DIR]   (screenshots and logs are kept there)
set -euo pipefail

game="$(realpath "$1")"
artifacts="${2:-$(mktemp -d)}"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png "$artifacts"/*.log
work="$(mktemp -d)"
docs="$work/documents"
xvfb_pid=""
game_pid=""

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    cp "$work"/*.log "$artifacts"/ 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# ImageMagick's own convert, beside its compare, whatever else PATH offers first.
convert_tool="$(dirname "$(command -v compare)")/convert"
[ -x "$convert_tool" ] || convert_tool=convert
convert() { "$convert_tool" "$@"; }

log() { echo "[$(date +%T)] $*"; }
fail() {
    echo "FAIL: $*" >&2
    echo "(screenshots and logs in $artifacts)" >&2
    exit 1
}
# Float comparisons: holds A OP B
holds() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }

# --- the X server, on a display number of its own ------------------------------------
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# --- the game's window and its content area ------------------------------------------
wid=""
start_game() {
    "$game" --documents "$docs" >"$work/game-$1.log" 2>&1 &
    game_pid=$!
    wid=""
    for _ in $(seq 150); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed (game-$1.log)"
        wid="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)"
        [ -n "$wid" ] && break
        sleep 0.2
    done
    [ -n "$wid" ] || fail "no window appeared within 30 s"
    log "window $wid of game $game_pid"
}

quit_game() {
    kill -TERM "$game_pid"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || true; game_pid=""; return 0; }
        sleep 0.1
    done
    fail "the game did not quit within 10 s of being asked to"
}

# Window geometry (X, Y, WIDTH, HEIGHT) and the content units per pixel.
scale=1
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    scale="$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        s = w < h ? w : h; l = w < h ? h : w; r = l / s
        contentWidth = r < 1.5 ? 480 : 480 * r / 1.5
        print (w >= h ? w : h) / contentWidth }')"
}
# A content point as a screen point.
px() { awk -v v="$1" -v s="$scale" -v o="$2" 'BEGIN { printf "%d", o + v * s + 0.5 }'; }

click() {
    geometry
    xdotool mousemove "$(px "$1" "$X")" "$(px "$2" "$Y")"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
}

# Presses at one content point, moves to another in steps and lets go there.
drag() {
    geometry
    xdotool mousemove "$(px "$1" "$X")" "$(px "$2" "$Y")"
    sleep 0.1
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        sleep 0.04
        xdotool mousemove "$(px "$(awk -v a="$1" -v b="$3" -v t="$step" 'BEGIN { print a + (b - a) * t / 8 }')" "$X")" \
                          "$(px "$(awk -v a="$2" -v b="$4" -v t="$step" 'BEGIN { print a + (b - a) * t / 8 }')" "$Y")"
    done
    sleep 0.15
    xdotool mouseup 1
}

shot() {
    geometry
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$artifacts/$1.png"
}

# A region in content units as an ImageMagick crop of the window's screenshot.
crop() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v s="$scale" \
        'BEGIN { printf "%dx%d+%d+%d", w * s, h * s, x * s, y * s }'
}
whole() { echo "0 0 $(awk -v w="$WIDTH" -v s="$scale" 'BEGIN { print w / s }') 320"; }

# Mean brightness (0..255) of a region.
brightness() {
    convert "$artifacts/$1.png" -crop "$(crop "${@:2}")" +repage -colorspace Gray -format '%[fx:mean*255]' info:
}
# Spread of brightness in a region: a picture rather than a flat fill.
spread() {
    convert "$artifacts/$1.png" -crop "$(crop "${@:2}")" +repage -colorspace Gray \
        -format '%[fx:standard_deviation*255]' info:
}
# Normalised RMS difference (0..1) of the same region in two screenshots.
difference() {
    local region
    region="$(crop "${@:3}")"
    convert "$artifacts/$1.png" -crop "$region" +repage "$work/a.png"
    convert "$artifacts/$2.png" -crop "$region" +repage "$work/b.png"
    # compare exits 1 when the images differ, which is no error here.
    { compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'
}
# Share of a region's pixels in the tap prompt's yellow.
yellow() {
    convert "$artifacts/$1.png" -crop "$(crop "${@:2}")" +repage -fuzz 18% \
        -fill black +opaque 'rgb(249,203,64)' -fill white -opaque 'rgb(249,203,64)' \
        -colorspace Gray -format '%[fx:mean]' info:
}

expect() {  # expect WHAT VALUE OP LIMIT
    if holds "$2" "$3" "$4"; then log "ok: $1 ($2 $3 $4)"; else fail "$1: $2, expected $3 $4"; fi
}

# Content points of the game's controls (content height 320; x from the left edge).
play_button="378 270"
level1_button="120 100"
level2_region="180 76 48 48"
aim_point="150 195"

# === first run ========================================================================
# An earlier run left level 1 at 60000 in the score store: level 2 starts unlocked.
mkdir -p "$docs"
echo '{"levelscore1": 60000}' >"$docs/levelscore112.json"
start_game 1
sleep 3
shot 01-menu
geometry
read -r -a all <<<"$(whole)"
expect "the menu shows a picture" "$(spread 01-menu "${all[@]}")" ">" 10

click $play_button
sleep 1
shot 02-levelselect
expect "the level select shades the menu" "$(brightness 02-levelselect "${all[@]}")" "<" \
    "$(awk -v m="$(brightness 01-menu "${all[@]}")" 'BEGIN { print m * 0.75 }')"

click $level1_button
sleep 1.8
shot 03-level-opens
expect "level 1 replaces the menu" "$(difference 02-levelselect 03-level-opens "${all[@]}")" ">" 0.08

# 2 s on the structure screen, 1 s pan to the launch screen, 1 s slide-in: then ready.
sleep 4.5
shot 04-ready
expect "the camera moved to the launch screen" "$(difference 03-level-opens 04-ready "${all[@]}")" ">" 0.08
prompt_band="$(awk -v w="$WIDTH" -v s="$scale" 'BEGIN { c = w / s / 2; print c - 110, 6, 220, 26 }')"
read -r -a band <<<"$prompt_band"
baseline="$(yellow 04-ready "${band[@]}")"

# The first shot: pull back and to the left, release, and watch the shot end.
drag $aim_point 82 230
sleep 0.6
shot 05-flight
prompt_seen=""
for i in $(seq 40); do
    shot "06-after-shot-$i"
    if holds "$(yellow "06-after-shot-$i" "${band[@]}")" ">" "$(awk -v b="$baseline" 'BEGIN { print b + 0.03 }')"; then
        prompt_seen="06-after-shot-$i"
        break
    fi
    rm -f "$artifacts/06-after-shot-$i.png"
    sleep 0.2
done
if [ -n "$prompt_seen" ]; then
    log "ok: the tap prompt shows ($prompt_seen)"
    expect "the camera moved to the structure screen" "$(difference 04-ready "$prompt_seen" "${all[@]}")" ">" 0.08
    click 400 120
else
    # A shot that leaves the world ends without a prompt, and the next round begins.
    log "no prompt: the first shot left the world"
    expect "the camera followed the shot" "$(difference 04-ready 05-flight "${all[@]}")" ">" 0.03
fi

# The other shots go out of the world to the left: each ends at once, and the fourth
# ends the level. The level's end writes its best score (500 or more after the first
# shot's contact) over the "0" that the level's start put there.
level_ended() { [ -s "$docs/level1.data" ] && [ "$(cat "$docs/level1.data")" != 0 ]; }
for attempt in $(seq 8); do
    level_ended && break
    sleep 2.6
    level_ended && break
    shot 07-before-last-shot
    drag $aim_point 215 195
    sleep 1.2
done
level_ended || fail "level 1 did not end: its best-score file holds $(cat "$docs/level1.data" 2>/dev/null || echo nothing)"
sleep 1
shot 08-result
[ -e "$artifacts/07-before-last-shot.png" ] || cp "$artifacts/${prompt_seen:-04-ready}.png" "$artifacts/07-before-last-shot.png"
expect "the result overlay shades the level" "$(brightness 08-result "${all[@]}")" "<" \
    "$(awk -v m="$(brightness 07-before-last-shot "${all[@]}")" 'BEGIN { print m * 0.85 }')"

best="$(cat "$docs/level1.data")"
[[ "$best" =~ ^[0-9]+$ ]] || fail "the best-score file holds '$best'"
log "best score of level 1: $best"

# Menu: the button lies at x 227 after a win and 266 after a loss; after a win the
# second click lands on the loading screen, which takes no touches.
click 227 186
sleep 0.3
click 266 186
sleep 2.5
shot 09-menu-again
expect "back in the menu" "$(difference 01-menu 09-menu-again "${all[@]}")" "<" 0.08
grep -q "\"levelscore1\": *$best\b" "$docs/levelscore112.json" ||
    fail "the score store does not hold level 1's $best: $(cat "$docs/levelscore112.json" 2>/dev/null)"
log "ok: the score store holds level 1's best score"

click $play_button
sleep 1
shot 10-levelselect-again
read -r -a level2 <<<"$level2_region"
# This run's best score replaced the stored 60000, even though it is lower.
lock_change="$(difference 02-levelselect 10-levelselect-again "${level2[@]}")"
if [ "$best" -lt 50000 ]; then
    expect "level 2 has a lock again" "$lock_change" ">" 0.03
else
    expect "level 2 is still open" "$lock_change" "<" 0.03
fi
store_before="$(cksum <"$docs/levelscore112.json")"
quit_game
log "ok: the game quit"

# === second run: what was kept ========================================================
start_game 2
sleep 3
shot 11-menu-restarted
expect "the menu again after a restart" "$(difference 01-menu 11-menu-restarted "${all[@]}")" "<" 0.08
click $play_button
sleep 1
shot 12-levelselect-restarted
expect "the locks are as before the restart" \
    "$(difference 10-levelselect-again 12-levelselect-restarted "${level2[@]}")" "<" 0.03
[ "$(cat "$docs/level1.data")" = "$best" ] || fail "the best-score file changed over the restart"
[ "$(cksum <"$docs/levelscore112.json")" = "$store_before" ] || fail "the score store changed over the restart"
log "ok: the best score and the score store survived the restart"
quit_game
log "PASS"
