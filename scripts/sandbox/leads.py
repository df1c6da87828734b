"""Data of leads and customers (see __init__.py); none drawn yet."""


def generate(rng, drawn):
    return {}
