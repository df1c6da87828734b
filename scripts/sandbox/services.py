"""Data of the dealer services: messages, wallet, settings (see __init__.py); none drawn yet."""


def generate(rng, drawn):
    return {}
