// placeholder until this folder's first unit lands
