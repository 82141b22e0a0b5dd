"""Keys whose bytes come as a sequence reach the program as one key each:
Alt with any key, keys the PC does not have and sequences of no key ring
the bell and type nothing, and a character outside the code page does the
same."""

import time

import tmux_driver as driver
from tmux_driver import SprintovaTest

# (what is sent, as tmux key names or as literal text) with "3" typed at the
# menu; each must ring the bell once and leave "? 3" and the cursor alone.
REFUSED = [
    (["M-Enter"], None),      # ESC CR: once erased the line and entered it
    (["M-BSpace"], None),
    (["M-Tab"], None),
    (["M-,"], None),
    (["M-5"], None),
    (None, "\x1b[25~"),       # once typed "[25~"
    (None, "\x1b[E"),
    (None, "\x1b[P"),
    (None, "\x1bOE"),         # keypad 5, once dropped without a sound
    (None, "\u20ac"),         # a euro sign, once dropped without a sound
    (None, "\u0101"),         # a with a macron
    (None, "\U0001F600"),     # an emoji
]


class KeySequences(SprintovaTest):
    def bells(self, recording):
        with open(recording, "rb") as handle:
            return handle.read().count(b"\x07")

    def test_alt_keys_unknown_sequences_and_foreign_characters_only_ring_the_bell(self):
        terminal = self.terminal("sequences")
        recording = terminal.start_recording("sequences.bytes")
        terminal.start(self.program)
        driver.answer_title(terminal)
        terminal.type("3")
        terminal.wait_until(lambda: terminal.row(19) == "? 3" and terminal.cursor() == (True, 19, 4),
                            "3 typed at the menu")
        for keys, text in REFUSED:
            with self.subTest(sent=keys or ascii(text)):
                before = self.bells(recording)
                if keys:
                    terminal.keys(*keys)
                else:
                    terminal.type(text)
                terminal.wait_until(lambda: self.bells(recording) > before, "the bell")
                self.assertEqual(self.bells(recording), before + 1)
                self.assertEqual(terminal.row(19), "? 3")
                self.assertEqual(terminal.cursor(), (True, 19, 4))
        # The 3 is still the answer: Enter takes it.
        terminal.keys("Enter")
        terminal.wait_for_row(10, "Enter 60 ft time ?")
        self.assertBreakEnds(terminal)
        self.assertTerminalRestored(terminal)

    def test_esc_then_a_digit_typed_later_are_two_keys(self):
        terminal = self.start_program("esc-digit")
        driver.answer_title(terminal)
        terminal.type("12")
        terminal.wait_for_row(19, "? 12")
        terminal.keys("Escape")
        terminal.wait_until(lambda: terminal.row(19) == "?" and terminal.cursor() == (True, 19, 3),
                            "the line erased by Esc")
        terminal.type("5")
        terminal.wait_for_row(19, "? 5")
        terminal.keys("C-S-Left")  # Ctrl+Shift+Left is Ctrl+Left, as on the PC
        terminal.wait_until(lambda: terminal.cursor() == (True, 19, 3), "a word to the left")
        self.assertBreakEnds(terminal)

    def test_esc_a_pause_then_a_digit_are_two_keys(self):
        """A terminal sends the bytes of one key together; a person who types
        Esc and then 5 a tenth of a second later means two keys. Once, the
        test above waited for the erase before typing, so any escape delay
        passed it."""
        terminal = self.terminal("esc-pause")
        recording = terminal.start_recording("esc-pause.bytes")
        terminal.start(self.program)
        driver.answer_title(terminal)
        terminal.type("12")
        terminal.wait_for_row(19, "? 12")
        bells = self.bells(recording)
        terminal.keys("Escape")
        time.sleep(0.12)  # the pause under test, not a wait for the program
        terminal.type("5")
        terminal.wait_until(lambda: terminal.row(19) == "? 5" or self.bells(recording) > bells,
                            "the digit typed, or the bell of Alt+5")
        self.assertEqual(terminal.row(19), "? 5")
        self.assertEqual(self.bells(recording), bells)
        self.assertBreakEnds(terminal)


if __name__ == "__main__":
    driver.run_tests()
