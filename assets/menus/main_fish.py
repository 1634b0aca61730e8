"""s_main_fish: the fish on the title's carousel (and in the unlock dialog)."""
from _carousel import portrait

portrait("fish").emit()
