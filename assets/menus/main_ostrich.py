"""s_main_ostrich: the ostrich on the title's carousel (and in the unlock dialog)."""
from _carousel import portrait

portrait("ostrich").emit()
