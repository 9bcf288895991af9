#!/usr/bin/env python3
"""Copies the game's sound effects out of Debian's openttd-opensfx and sound-theme-freedesktop
packages into assets/sounds/,
and makes the music loops (tools/gen_music.py). Run once; the results are checked in with their
credits (assets/sounds/CREDITS.md). The game reads only assets/ at run time.

The package keeps its sounds in one file, opensfx.cat: a table of little-endian (offset, size)
pairs (the high bit of an offset is a flag; the first offset / 8 is the count), each entry a
length-prefixed description (title, authors, licence) followed by a RIFF WAV.

Run: tools/extract_sounds.py [/usr/share/games/openttd/baseset/opensfx/opensfx.cat]
"""
import os
import shutil
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
CAT = "/usr/share/games/openttd/baseset/opensfx/opensfx.cat"
# The interface's click, from sound-theme-freedesktop.
CLICK = "/usr/share/sounds/freedesktop/stereo/audio-volume-change.oga"

# The game's clip name -> the entry of the collection it is taken from.
CLIPS = {
    "hit_thud": 32,            # a kick
    "scream": 30,              # a crowd's "oooh"
    "metal_crash": 17,
    "tree_fall_1": 54,
    "tree_fall_2": 55,
    "tree_fall_3": 19,
    "footstep": 31,
    "level_complete": 29,      # applause
    "level_complete_jingle": 0,
    "time_up": 21,             # a beep
    "level_fail": 1,
    "roar": 67,
    "cow": 37,
    "sheep": 36,
    "car_horn": 35,
}


def entries(data):
    count = (struct.unpack_from("<I", data, 0)[0] & 0x7FFFFFFF) // 8
    for i in range(count):
        offset, size = struct.unpack_from("<II", data, i * 8)
        offset &= 0x7FFFFFFF
        n = data[offset]
        title = data[offset + 1:offset + 1 + n].rstrip(b"\0").decode("utf-8", "replace")
        body = data[offset + 1 + n:offset + size]
        yield i, title, body


def main():
    data = open(sys.argv[1] if len(sys.argv) > 1 else CAT, "rb").read()
    table = {i: (title, body) for i, title, body in entries(data)}
    os.makedirs(ROOT, exist_ok=True)
    credits = ["# Sound credits", "",
               "The sound effects are taken unchanged from the OpenSFX collection as Debian packages it",
               "(openttd-opensfx 1.0.3). The collection is licensed CC BY-SA 3.0 (OpenSFX-LICENSE.txt); each",
               "sound's own author and licence are given below, as the collection states them.", ""]
    for clip, index in CLIPS.items():
        title, body = table[index]
        assert body[:4] == b"RIFF", (clip, title)
        with open(os.path.join(ROOT, clip + ".wav"), "wb") as f:
            f.write(body)
        credits.append(f"- `{clip}.wav`: {title}")
    credits += ["", "`button_click.ogg` is `audio-volume-change.oga` of Debian's sound-theme-freedesktop 0.8, by Lucas",
                "McCallister, CC BY-SA 3.0 (freedesktop-sound-theme-COPYRIGHT.txt).",
                "", "The music loops (`music_level.ogg`, `music_menu.ogg`) are made by tools/gen_music.py for this",
                "game and are released with it under the same terms as the game's own files.", ""]
    shutil.copy(CLICK, os.path.join(ROOT, "button_click.ogg"))
    with open(os.path.join(ROOT, "CREDITS.md"), "w") as f:
        f.write("\n".join(credits))


if __name__ == "__main__":
    main()
