#!/usr/bin/env python3
"""Writes the application's short sounds below resources/sounds/.

  shake.mp3   the try-on screen's shake sound: 0.26 s of MPEG-1 Layer III frames (128 kbit/s,
              44.1 kHz, mono), each frame carrying no audio data, so any player decodes it quietly.
Only the standard library is used, so the output is the same everywhere.
Run: python3 tools/art/sounds.py [resources-folder]
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")

# Frame header: sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; mono.
HEADER = bytes([0xFF, 0xFB, 0x90, 0xC4])
FRAME_BYTES = 144 * 128000 // 44100  # 417
FRAMES = 10  # 1152 samples each


def main():
    path = os.path.join(ROOT, "sounds", "shake.mp3")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frame = HEADER + bytes(FRAME_BYTES - len(HEADER))
    with open(path, "wb") as f:
        f.write(frame * FRAMES)


if __name__ == "__main__":
    main()
