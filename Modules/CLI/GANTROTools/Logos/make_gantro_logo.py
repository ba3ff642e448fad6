#!/usr/bin/python3.11
"""Writes the registration suite's tool logo, GANTROLogo40x40.logo: the
tools' picture at 40 x 40 pixels of 4 bytes, whose base64 text of the
zlib-compressed pixels is 2572 characters long, as the tools announce.

Usage: make_gantro_logo.py <output folder>
The picture and its tuning are those of ToolScaffolding/Logos/make_logos.py.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "ToolScaffolding", "Logos"))
import make_logos  # noqa: E402


def main():
    text = make_logos.logo(40, 40, 4, 2572)
    with open(os.path.join(sys.argv[1], "GANTROLogo40x40.logo"), "w", encoding="ascii") as f:
        f.write("40 40 4\n%s\n" % text)


if __name__ == "__main__":
    main()
