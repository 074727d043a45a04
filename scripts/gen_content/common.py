"""What every part of the content shares: where the content is, the room's size and speed, the
alphabet."""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
PICTURES = os.path.join(CONTENT, "pictures")

W, H, SPEED = 1280, 800, 60
LETTERS = "abcdefghijklmnopqrstuvwxyz"
