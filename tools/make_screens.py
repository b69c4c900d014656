#!/usr/bin/env python3
"""Writes the game's text screens into data/: QXOPEN, QXCLOSE (plain) and
QXOPENG, QXCLOSEG (ANSI colour), in code page 437 with CR LF line ends."""

import pathlib
import sys

ESC = "\x1b"
RESET = ESC + "[0;37;40m"
COLOURS = {
    "w": ESC + "[0;37;40m",  # grey
    "W": ESC + "[1;37;40m",  # white
    "b": ESC + "[0;34;40m",
    "B": ESC + "[1;34;40m",
    "g": ESC + "[0;32;40m",
    "G": ESC + "[1;32;40m",
    "c": ESC + "[0;36;40m",
    "C": ESC + "[1;36;40m",
    "r": ESC + "[0;31;40m",
    "R": ESC + "[1;31;40m",
    "y": ESC + "[0;33;40m",
    "Y": ESC + "[1;33;40m",
    "m": ESC + "[0;35;40m",
    "M": ESC + "[1;35;40m",
}

# Each screen line is a list of (colour key, text) pieces.
def box_line(pieces, inner=76):
    text = "".join(t for _, t in pieces)
    pad = inner - len(text)
    assert pad >= 0, text
    return [("B", " \u2551")] + pieces + [("w", " " * pad), ("B", "\u2551")]

def top(inner=76):
    return [[("B", " \u2554" + "\u2550" * inner + "\u2557")]]

def bottom(inner=76):
    return [[("B", " \u255a" + "\u2550" * inner + "\u255d")]]

def centred(text, colour, inner=76):
    left = (inner - len(text)) // 2
    return box_line([("w", " " * left), (colour, text)], inner)

SKYLINE = [
    "        \u2584\u2584         \u2588\u2588\u2588\u2588          \u2584\u2584\u2584\u2584          \u2588\u2588        \u2584\u2584\u2584     ",
    "   \u2584\u2584  \u2588\u2588\u2588\u2588  \u2584\u2584\u2584  \u2588\u2591\u2591\u2588  \u2584\u2584\u2584\u2584   \u2588\u2591\u2591\u2588   \u2584\u2584\u2584   \u2588\u2588\u2588\u2588  \u2584\u2584  \u2588\u2591\u2588  \u2584\u2584 ",
    "  \u2588\u2591\u2591\u2588 \u2588\u2591\u2591\u2588 \u2588\u2591\u2591\u2588 \u2588\u2591\u2591\u2588 \u2588\u2591\u2591\u2591\u2591\u2588  \u2588\u2591\u2591\u2588  \u2588\u2591\u2591\u2591\u2588  \u2588\u2591\u2591\u2588 \u2588\u2591\u2591\u2588 \u2588\u2591\u2588 \u2588\u2591\u2591\u2588",
]

TICKER = "QRN 41\u00bd +\u00bc   LMB 23\u00bc -\u00bd   FAX 67\u00bd +1   ORE 19\u00bc -\u00bc   WHL 88 +\u00bd"

def opening():
    lines = top()
    lines.append(box_line([]))
    lines.append(centred("Q U A R N   S T R E E T", "C"))
    lines.append(centred("\u2500\u2500\u2500\u2500\u2500\u2500  J O R V O  \u2500\u2500\u2500\u2500\u2500\u2500", "B"))
    lines.append(box_line([]))
    for row in SKYLINE:
        lines.append(box_line([("w", " "), ("c", row[:74])]))
    lines.append(box_line([("g", " " + "\u2580" * 74)]))
    lines.append(centred(TICKER, "G"))
    lines.append(centred("The Stock Exchange Of The Bulletin Board", "W"))
    lines.append(box_line([]))
    lines.append(centred("Trade shares in round lots, sell short, buy calls and puts,", "w"))
    lines.append(centred("borrow on margin, and climb the ranks of the exchange.", "w"))
    lines.append(centred("Every trader opens his account with $10,000 of play money.", "Y"))
    lines.append(box_line([]))
    lines += bottom()
    return lines

def closing():
    lines = top()
    lines.append(box_line([]))
    lines.append(centred("The closing bell rings on Quarn Street", "C"))
    lines.append(box_line([]))
    lines.append(centred("\u00f7\u00f7\u00f7  $  \u00a2  \u00a3  \u00a5  $  \u00f7\u00f7\u00f7", "Y"))
    lines.append(box_line([]))
    lines.append(centred("Every trade you made today is on the exchange's books. The", "w"))
    lines.append(centred("prices move each night while you are away: come back soon,", "w"))
    lines.append(centred("see your broker's messages and mind your margin.", "w"))
    lines.append(box_line([]))
    lines.append(centred("A trader absent for more than thirty days is struck off.", "R"))
    lines.append(box_line([]))
    lines += bottom()
    return lines

def render(lines, ansi):
    out = []
    for pieces in lines:
        text = ""
        for colour, piece in pieces:
            if ansi:
                text += COLOURS[colour]
            text += piece
        if ansi:
            text += RESET
        out.append(text)
    return ("\r\n".join(out) + "\r\n").encode("cp437")

def main(folder):
    folder = pathlib.Path(folder)
    for name, lines in (("QXOPEN", opening()), ("QXCLOSE", closing())):
        (folder / name).write_bytes(render(lines, False))
        (folder / (name + "G")).write_bytes(render(lines, True))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
