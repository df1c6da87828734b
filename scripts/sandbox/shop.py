"""Data of the shop and its staff (see __init__.py); none drawn yet."""


def generate(rng, drawn):
    return {}
