#!/usr/bin/env python3
"""The campaign player's class lock (scripts/balance/balance, MasterLine), driven battle by
battle as the campaign drives it: the purchases before a battle, then the profile line's master."""

import importlib.machinery
import importlib.util
import os
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PATH = os.path.join(ROOT, "scripts", "balance", "balance")
loader = importlib.machinery.SourceFileLoader("balance", PATH)
spec = importlib.util.spec_from_loader("balance", loader)
balance = importlib.util.module_from_spec(spec)
loader.exec_module(balance)

PRICE = 200


def play(steps):
    """steps: (boss, gold, master shown after the battle); returns the line and, per battle,
    whether the lock was bought."""
    line = balance.MasterLine()
    current = 0
    bought = []
    for n, (boss, gold, master) in enumerate(steps, start=1):
        bought.append(line.before_battle(current, boss, gold, PRICE) == ["class-lock"])
        current = line.after_battle(master, n, f"1-{n}")
    return line, bought


def plain(master, count, gold=1000):
    return [(False, gold, master)] * count


class MasterLineTest(unittest.TestCase):
    def test_lock_purchases(self):
        # The master shown after a battle is the class of the next one.
        cases = [
            # The first first-line class is locked, once per ten minutes of the runner's clock
            # (four battles three minutes apart).
            ("first class kept", plain("2:3", 10),
             [False, True, False, False, False, True, False, False, False, True]),
            ("before the first pick a boss is locked", [(True, 1000, "0:1")] * 2,
             [True, False]),
            ("too little gold buys nothing, the next battle with gold does",
             plain("3:5", 2, gold=150) + plain("3:6", 1), [False, False, True]),
            # First class at 40: only the partner is locked; a boss fought as another class
            # leaves the smite free to change it.
            ("looking for the partner", plain("2:40", 1) + [(True, 1000, "5:3")] * 6,
             [False, False, False, False, False, False, False]),
            ("partner kept", plain("2:40", 1) + plain("5:3", 1) + plain("3:7", 2),
             [False, False, False, True]),
            # Both at their levels: nothing is locked, bosses included, so that the draw's
            # reveal installs the master class; then the master class is kept.
            ("waiting for the draw",
             plain("2:40", 1) + plain("3:19", 1) + plain("3:20", 1) + [(True, 1000, "6:1")] * 5,
             [False, False, True, False, False, False, False, False]),
            ("master class kept",
             plain("2:40", 1) + plain("3:20", 1) + plain("6:1", 1) + plain("29:1", 2),
             [False, False, False, False, True]),
        ]
        for name, steps, expected in cases:
            with self.subTest(name):
                _, bought = play(steps)
                self.assertEqual(bought, expected)

    def test_state_reports_the_line(self):
        line, _ = play(plain("0:1", 1) + plain("4:40", 1) + plain("2:12", 1))
        self.assertEqual(line.state(), "toward 33: 4:40/40, 2:12/20")
        line, _ = play(plain("4:40", 1) + plain("2:20", 1) + plain("33:1", 1) + plain("33:4", 1))
        self.assertEqual(line.state(), "Saint (33) at battle 3, 1-3")
        self.assertEqual(balance.MasterLine().state(), "-")

    def test_lines_match_the_draw(self):
        # The draw's master classes: Fighter 40 with Acolyte 20 opens the Crusader, Mage and
        # Bowman the Warlock, Bowman and Fighter the Lord, Acolyte and Mage the Saint.
        names = {cls: balance.tables.heroes()[cls]["Name_English"]
                 for cls in (1, 2, 3, 4, 27, 29, 31, 33)}
        lines = {names[a]: (names[p], names[m]) for a, (p, m) in balance.MASTER_LINES.items()}
        self.assertEqual(lines, {"Fighter": ("Acolyte", "Crusader"), "Mage": ("Bowman", "Warlock"),
                                 "Bowman": ("Fighter", "Lord"), "Acolyte": ("Mage", "Saint")})


if __name__ == "__main__":
    unittest.main()
