#!/usr/bin/env python3
"""Writes the achievement badges (64 x 64 SVG) into this folder. Run it again after a change."""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

PAWN = ("M32 14 a7 7 0 1 1 -0.01 0 Z "
        "M26.5 27 h11 l-1.6 4 c3.2 2.2 4.6 6.8 5.1 12 h-18 c0.5-5.2 1.9-9.8 5.1-12 Z "
        "M20 45 h24 a2.5 2.5 0 0 1 2.5 2.5 v2.5 h-29 v-2.5 a2.5 2.5 0 0 1 2.5 -2.5 Z")


def badge(inner_top, inner_bottom, body, rim="#e8b94a"):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <radialGradient id="face" cx="40%" cy="35%" r="70%">
      <stop offset="0" stop-color="{inner_top}"/>
      <stop offset="1" stop-color="{inner_bottom}"/>
    </radialGradient>
  </defs>
  <circle cx="32" cy="32" r="30" fill="{rim}"/>
  <circle cx="32" cy="32" r="26.5" fill="url(#face)"/>
{body}
</svg>
"""


def pawn(fill="#fbf6ea", stroke="#3a2f25", transform=""):
    t = f' transform="{transform}"' if transform else ""
    return f'  <path d="{PAWN}" fill="{fill}" stroke="{stroke}" stroke-width="1.6"{t}/>'


def star(cx, cy, r=3.6, fill="#ffe27a"):
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = -math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return f'  <polygon points="{" ".join(points)}" fill="{fill}" stroke="#7a5a12" stroke-width="0.7"/>'


def stars(count, y=55):
    xs = {1: [32], 2: [27, 37], 3: [22, 32, 42]}[count]
    return "\n".join(star(x, y) for x in xs)


TROPHY = ('  <path d="M22 16 h20 v8 c0 7 -4.5 11.5 -10 11.5 s-10 -4.5 -10 -11.5 Z" fill="#ffd34d" '
          'stroke="#7a5a12" stroke-width="1.4"/>\n'
          '  <path d="M22 19 h-5 c0 6 2.5 8.5 6 9 M42 19 h5 c0 6 -2.5 8.5 -6 9" fill="none" '
          'stroke="#7a5a12" stroke-width="1.8"/>\n'
          '  <rect x="29.5" y="35" width="5" height="6" fill="#ffd34d" stroke="#7a5a12" stroke-width="1.2"/>\n'
          '  <rect x="23" y="41" width="18" height="5" rx="1.5" fill="#c99a2e" stroke="#7a5a12" stroke-width="1.2"/>')

PADLOCK = ('  <path d="M24 30 v-5 a8 8 0 0 1 16 0 v5" fill="none" stroke="#c9c2b6" stroke-width="4"/>\n'
           '  <rect x="19" y="29" width="26" height="19" rx="3" fill="#c9c2b6" stroke="#4a443d" stroke-width="1.4"/>\n'
           '  <circle cx="32" cy="37" r="2.6" fill="#4a443d"/>\n'
           '  <rect x="31" y="38" width="2" height="5" fill="#4a443d"/>')

ICONS = {
    "any_50.svg": badge("#8fd6a0", "#2f7d4a", "\n".join([
        pawn(transform="translate(-12 4) scale(0.75) translate(10 0)"),
        pawn(transform="translate(16 4) scale(0.75) translate(10 0)"),
        pawn(transform="translate(2 -2) scale(0.85) translate(5.6 5)")])),
    "easy_20.svg": badge("#9fd3ff", "#2d5f95", pawn(transform="translate(0 -4)") + "\n" + stars(1)),
    "med_20.svg": badge("#9fd3ff", "#2d5f95", pawn(transform="translate(0 -4)") + "\n" + stars(2)),
    "hard_20.svg": badge("#9fd3ff", "#2d5f95", pawn(transform="translate(0 -4)") + "\n" + stars(3)),
    "easy_win_10.svg": badge("#ffe7a3", "#b4751c", TROPHY + "\n" + stars(1)),
    "med_win_10.svg": badge("#ffe7a3", "#b4751c", TROPHY + "\n" + stars(2)),
    "hard_win_10.svg": badge("#ffe7a3", "#b4751c", TROPHY + "\n" + stars(3)),
    "lose_10.svg": badge("#c9b8e6", "#5a4680",
                         pawn(fill="#2b2520", stroke="#e9e1d2", transform="rotate(-80 32 32) translate(0 3)")),
    "draw_3.svg": badge("#9ee6df", "#237a72", "\n".join([
        pawn(transform="translate(-10 2) scale(0.8) translate(6 4)"),
        pawn(fill="#2b2520", stroke="#e9e1d2", transform="translate(16 2) scale(0.8) translate(-6 4)")])),
    "win_by_elimination.svg": badge("#ffb0a0", "#a8322a", "\n".join([
        pawn(),
        '  <path d="M12 18 l7 7 M19 18 l-7 7 M45 18 l7 7 M52 18 l-7 7" stroke="#2b2520" '
        'stroke-width="2.6" stroke-linecap="round"/>'])),
    "final.svg": badge("#e0b3ff", "#6a2f95",
                       '  <path d="M16 42 l-2 -20 l10 8 l8 -14 l8 14 l10 -8 l-2 20 Z" fill="#ffd34d" '
                       'stroke="#7a5a12" stroke-width="1.6" stroke-linejoin="round"/>\n'
                       '  <rect x="16" y="42" width="32" height="6" rx="1.5" fill="#c99a2e" '
                       'stroke="#7a5a12" stroke-width="1.4"/>\n'
                       + star(32, 34, 3.2, "#fff4c2")),
    "achieved.svg": badge("#ffe7a3", "#b4751c",
                          '  <path d="M19 33 l9 9 l17 -19" fill="none" stroke="#fbf6ea" '
                          'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'),
    "locked.svg": badge("#8a847b", "#3d3934", PADLOCK, rim="#6e675d"),
    "lock_overlay.svg": """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <circle cx="32" cy="32" r="30" fill="#1d1915" fill-opacity="0.55"/>
""" + PADLOCK.replace("#c9c2b6", "#f0e9dc") + "\n</svg>\n",
}

SMALL_LOCK = ('  <g transform="translate(36 36) scale(0.5)">\n'
              '    <circle cx="24" cy="24" r="23" fill="#2b2520" stroke="#c9c2b6" stroke-width="2"/>\n'
              '    <path d="M16 22 v-5 a8 8 0 0 1 16 0 v5" fill="none" stroke="#f0e9dc" stroke-width="4"/>\n'
              '    <rect x="11" y="21" width="26" height="17" rx="3" fill="#f0e9dc"/>\n'
              '    <circle cx="24" cy="29" r="2.6" fill="#2b2520"/>\n'
              '  </g>')


def desaturate(text):
    """The badge in dim greys: what a locked achievement looks like."""
    import re

    def grey(match):
        value = match.group(1)
        r, g, b = (int(value[i:i + 2], 16) for i in (0, 2, 4))
        level = int(0.3 * r + 0.59 * g + 0.11 * b)
        level = int(60 + level * 0.55)
        return f"#{level:02x}{level:02x}{level:02x}"
    return re.sub(r"#([0-9a-fA-F]{6})", grey, text)


BADGES_WITH_LOCKED_LOOK = [name for name in ICONS
                           if name not in ("achieved.svg", "locked.svg", "lock_overlay.svg", "final.svg")]

for name, text in ICONS.items():
    (HERE / name).write_text(text)
for name in BADGES_WITH_LOCKED_LOOK:
    locked = desaturate(ICONS[name]).replace("</svg>", SMALL_LOCK + "\n</svg>")
    (HERE / name.replace(".svg", "_locked.svg")).write_text(locked)
