#!/usr/bin/env python3
"""Draws the built-in outfits over the pig's own strips.

Each outfit is the pig's drawing, pose for pose, with its colours swapped (skin, headband and
gloves, belt) and a costume layer (hat, hair, mask, glasses) drawn in the head's own frame, so
it turns and moves with the head and the feet stay where the pig's stand. Writes
assets/sprites/outfits/skin_<id>_<strip>.svg and the manifest assets/sprites/outfits.json.

    tools/outfits/make_outfits.py [--root REPO]
"""
import argparse
import json
import os
import re

O = "#2b1d1a"  # outline

PIG = {"skin": "#f4a6b4", "shade": "#e07f93", "snout": "#d96a82", "red": "#c0282d", "gold": "#f2c14e"}


def p(d, fill, sw=3, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{O}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>'


# Head frame: head circle r 30 at (0, 0), facing right; eye near (13, -4), snout at (30, 8),
# ears up at (-4..22, -46).
OUTFITS = {
    "bramwell": ({"red": "#3c7d4b", "gold": "#a86b3c"},  # a country gentleman: bowler, green scarf
                 p("M-30 -18 Q0 -30 30 -18 L30 -14 Q0 -24 -30 -14 Z", "#5c3b24")
                 + p("M-20 -20 Q-20 -52 0 -52 Q20 -52 20 -20 Z", "#5c3b24")
                 + '<circle cx="13" cy="-4" r="9" fill="none" stroke="#f2c14e" stroke-width="2.5"/>'),
    "among": ({"skin": "#fffaf0", "shade": "#d9d4c8", "red": "#9fd3e6", "gold": "#8a8f99"},  # a space suit
              '<circle cx="0" cy="0" r="40" fill="#9fd3e6" fill-opacity="0.35" stroke="' + O + '" stroke-width="4"/>'
              + '<path d="M-8 -40 L-14 -60" stroke="' + O + '" stroke-width="3"/>'
              + '<circle cx="-14" cy="-62" r="5" fill="#c0282d" stroke="' + O + '" stroke-width="2"/>'),
    "zombie": ({"skin": "#9cc48a", "shade": "#7aa56b", "snout": "#6b8f5e", "red": "#5f646e", "gold": "#8a8f99"},
               p("M-28 -6 L-10 -22 L-6 -14 L-22 2 Z", "#fffaf0", 2)  # a bandage and a stitched scar
               + '<path d="M0 10 L12 22 M3 18 L9 14 M7 22 L13 18" stroke="' + O + '" stroke-width="2.5" fill="none"/>'),
    "santa": ({"red": "#c0282d", "gold": "#2b1d1a"},  # red cap with white trim, white beard
              p("M-30 -14 Q-10 -64 30 -40 Q24 -26 28 -14 Z", "#c0282d")
              + p("M-32 -16 Q0 -26 32 -14 L30 -6 Q0 -16 -30 -8 Z", "#fffaf0")
              + '<circle cx="32" cy="-42" r="7" fill="#fffaf0" stroke="' + O + '" stroke-width="3"/>'
              + p("M6 18 Q18 40 36 22 Q40 34 26 42 Q8 44 2 26 Z", "#fffaf0")),
    "pirate": ({"red": "#2b1d1a", "gold": "#f2c14e"},  # tricorn and eye patch
               p("M-36 -18 Q-20 -34 0 -30 Q20 -34 36 -18 Q20 -60 0 -50 Q-20 -60 -36 -18 Z", "#2b1d1a")
               + '<circle cx="0" cy="-38" r="4" fill="#fffaf0"/>'
               + '<ellipse cx="14" cy="-4" rx="8" ry="9" fill="#2b1d1a"/>'
               + '<path d="M-26 -16 L24 2" stroke="#2b1d1a" stroke-width="3"/>'),
    "ninja": ({"skin": "#f4a6b4", "red": "#2b1d1a", "gold": "#5f646e", "shade": "#3b3440"},  # dark hood
              p("M-31 -6 Q-32 -36 0 -32 Q30 -32 31 -10 L31 -12 L0 -12 Q-6 -8 -31 -6 Z", "#3b3440")
              + p("M-31 4 Q0 6 31 6 Q34 30 0 31 Q-30 30 -31 4 Z", "#3b3440")),
    "hambo": ({"red": "#3c7d4b", "gold": "#5aa469"},  # a commando's green headband and face paint
              '<path d="M-2 8 L10 10 M-4 16 L8 18" stroke="#3c7d4b" stroke-width="4" stroke-linecap="round"/>'),
    "cupid": ({"red": "#fffaf0", "gold": "#f2c14e"},  # a laurel and a heart
              '<path d="M-30 -10 Q-10 -34 24 -20" fill="none" stroke="#5aa469" stroke-width="6" stroke-linecap="round"/>'
              + p("M-18 -36 C-24 -46 -10 -50 -10 -40 C-10 -50 4 -46 -2 -36 L-10 -28 Z", "#c0282d", 2)),
    "gopnik": ({"red": "#3b5bdb", "gold": "#fffaf0", "shade": "#e07f93"},  # flat cap, track colours
               p("M-30 -12 Q-28 -40 6 -38 Q34 -34 40 -18 Q20 -16 -30 -12 Z", "#8a8f99")
               + '<path d="M-26 -20 Q4 -30 34 -22" fill="none" stroke="#5f646e" stroke-width="2"/>'),
    "saiyan": ({"red": "#3b5bdb", "gold": "#f2a33a"},  # tall spiky gold hair
               p("M-30 -10 L-44 -40 L-22 -30 L-24 -64 L-6 -36 L4 -70 L12 -34 L32 -56 L26 -22 L32 -12 Q0 -26 -30 -10 Z",
                 "#f2c14e")),
    "lepre": ({"red": "#3c7d4b", "gold": "#f2c14e"},  # green top hat with a buckle, orange beard
              p("M-34 -20 L34 -20 L34 -14 L-34 -14 Z", "#3c7d4b")
              + p("M-20 -20 L-16 -62 L18 -62 L20 -20 Z", "#3c7d4b")
              + p("M-18 -30 L20 -30 L19 -24 L-18 -24 Z", "#2b1d1a", 1)
              + '<rect x="-4" y="-32" width="10" height="10" fill="none" stroke="#f2c14e" stroke-width="3"/>'
              + p("M4 20 Q16 44 34 24 Q36 38 20 44 Q4 42 0 26 Z", "#d9772b")),
    "beach": ({"red": "#f2c14e", "gold": "#9fd3e6"},  # straw hat and sunglasses
              p("M-40 -18 Q0 -30 40 -16 Q0 -22 -40 -18 Z", "#e8c77a")
              + p("M-22 -20 Q-18 -46 4 -44 Q22 -42 22 -20 Z", "#e8c77a")
              + '<path d="M-20 -24 Q0 -30 22 -24" fill="none" stroke="#c0282d" stroke-width="4"/>'
              + p("M4 -10 L26 -8 L24 2 Q14 6 6 0 Z", "#2b1d1a", 2)),
    "soccer": ({"red": "#fffaf0", "gold": "#3b5bdb", "shade": "#e07f93"},  # sweatband, blue kit
               '<path d="M-28 -10 Q0 -20 26 -14" fill="none" stroke="#3b5bdb" stroke-width="3" stroke-linecap="round"/>'
               + p("M-28 -24 Q-10 -40 18 -32 Q2 -34 -28 -24 Z", "#5c3b24", 2)),
    "shrek": ({"skin": "#a7c26a", "shade": "#86a24f", "snout": "#7c9746", "red": "#a86b3c", "gold": "#5c3b24"},
              # a swamp troll: mossy skin, two little horns, a leafy crown
              p("M-16 -24 L-22 -44 L-8 -28 Z", "#fffaf0", 2) + p("M8 -28 L10 -48 L20 -26 Z", "#fffaf0", 2)
              + '<path d="M-26 -18 Q0 -30 26 -20" fill="none" stroke="#3c7d4b" stroke-width="7" stroke-linecap="round"/>'),
    "bodyguard": ({"red": "#2b1d1a", "gold": "#2b1d1a", "shade": "#3b3440"},  # dark suit, shades, earpiece
                  p("M2 -12 L28 -10 L26 2 Q14 4 4 0 Z", "#2b1d1a", 2)
                  + '<path d="M-18 0 Q-24 14 -14 22" fill="none" stroke="#5f646e" stroke-width="2"/>'
                  + '<circle cx="-18" cy="0" r="3" fill="#5f646e"/>'),
    "moon": ({"red": "#2e3a6e", "gold": "#f2c14e", "shade": "#b98fc9"},  # a night-blue pointed hat and a crescent
             p("M-32 -16 Q-6 -24 30 -14 L10 -76 Z", "#2e3a6e")
             + p("M6 -52 Q-6 -42 4 -32 Q-10 -34 -8 -44 Q-6 -52 6 -52 Z", "#f2c14e", 2)
             + '<circle cx="-10" cy="-26" r="2.5" fill="#fffaf0"/><circle cx="16" cy="-24" r="2" fill="#fffaf0"/>'),
}

STRIPS = {"base": ("sprite_pig", "sprite_pig.svg"), "idle": ("sprite_pig_idle", "sprite_pig_idle.svg"),
          "duck": ("sprite_pig_duck", "sprite_pig_duck.svg"), "dead": ("sprite_pig_dead", "sprite_pig_dead.svg")}

HEAD = re.compile(r'<g transform="translate\([0-9.-]+ [0-9.-]+\) rotate\([0-9.-]+\)"><g transform="rotate\(')


def group_end(svg, start):
    """Index of the closing tag of the <g> that begins at `start`."""
    depth = 0
    for m in re.finditer(r"<g[ >]|</g>", svg[start:]):
        depth += -1 if m.group(0) == "</g>" else 1
        if depth == 0:
            return start + m.start()
    raise ValueError("unclosed group")


def dress(svg, colours, costume):
    for key, new in colours.items():
        svg = svg.replace(f'"{PIG[key]}"', f'"{new}"')
    out, at = [], 0
    for m in HEAD.finditer(svg):
        if m.start() < at:
            continue
        end = group_end(svg, m.start())
        out.append(svg[at:end] + costume)
        at = end
    out.append(svg[at:])
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    root = ap.parse_args().root
    sprites = os.path.join(root, "assets", "sprites")
    pig = json.load(open(os.path.join(sprites, "pig.json")))
    os.makedirs(os.path.join(sprites, "outfits"), exist_ok=True)
    manifest = {}
    for oid, (colours, costume) in OUTFITS.items():
        for strip, (sprite, file) in STRIPS.items():
            src = open(os.path.join(sprites, "pig", file)).read()
            name = f"skin_{oid}_{strip}"
            with open(os.path.join(sprites, "outfits", name + ".svg"), "w") as f:
                f.write(dress(src, colours, costume))
            entry = dict(pig[sprite])
            entry["file"] = f"outfits/{name}.svg"
            manifest[name] = entry
    with open(os.path.join(sprites, "outfits.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
