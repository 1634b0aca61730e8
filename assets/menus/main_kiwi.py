"""s_main_kiwi: the kiwi on the title's carousel (and in the unlock dialog)."""
from _carousel import portrait

portrait("kiwi").emit()
