"""s_main_coin: the bank's coin icon, also the price icon on buttons."""
from _art import Doc, coin

d = Doc(56, 56)
d.add(coin(d, 28, 28, 25, sw=3.5))
d.emit()
