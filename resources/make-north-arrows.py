#!/usr/bin/env python3
"""Writes the north-arrow figure files of Houi/: small figures of lines and
arcs in millimetres, header "jw_cad(c)sym", the comma list at byte 200
(line count, arc count, ..., field 8 the divisor 1), then the 22-byte line
and 32-byte arc records. Run from resources/ when a figure changes."""
import struct

def figure(lines, arcs):
    head = b"jw_cad(c)sym".ljust(40, b"\0") + bytes(160)
    fields = [len(lines), len(arcs), 0, 0, 0, 0, 1, 0, 1]
    comma = (",".join(str(f) for f in fields) + ",").encode("ascii").ljust(200, b"\0")
    body = b""
    for x1, y1, x2, y2 in lines:          # solid (1), pen 1 (black)
        body += struct.pack("<4fBB4x", x1, y1, x2, y2, 1, 1)
    for x, y, r in arcs:                  # equal angles: a full circle
        body += struct.pack("<3fhlllBB4x", x, y, r, 0, 0, 0, 0, 1, 1)
    return head + comma + body

# An arrow 20 mm long pointing up (y), a ring around its foot and an "N" above.
arrow = [(0, -10, 0, 10), (0, 10, -2.5, 4), (0, 10, 2.5, 4), (-2.5, 4, 2.5, 4),
         (-2, 12, -2, 17), (-2, 17, 2, 12), (2, 12, 2, 17)]
with open("Houi/方位1.jwk", "wb") as f:
    f.write(figure(arrow, [(0, -4, 3)]))
# A plain arrow with no letter.
with open("Houi/方位2.jwk", "wb") as f:
    f.write(figure([(0, -10, 0, 10), (0, 10, -3, 3), (0, 10, 3, 3)], []))
