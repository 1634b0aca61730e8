"""s_main_penguin: the penguin on the title's carousel (and in the unlock dialog)."""
from _carousel import portrait

portrait("penguin").emit()
