"""Data of sharing and the outside sites (see __init__.py); none drawn yet."""


def generate(rng, drawn):
    return {}
