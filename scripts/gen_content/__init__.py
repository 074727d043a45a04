"""The built-in game content, designed as tables and written by scripts/gen-content: pictures
(measuring and sprites), the room kit, menus, tap-to-choose runs, drag boards, spelling, and the
output (content/game.json and docs/content.md)."""
