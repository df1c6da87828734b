"""Data of the buying tab: purchase lists, subscriptions, car details (see __init__.py); none drawn yet."""


def generate(rng, drawn):
    return {}
