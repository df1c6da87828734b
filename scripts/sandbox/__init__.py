"""The sandbox's data of one subsystem a module, run by scripts/make_sandbox_data.py in its order.

A module has one function, generate(rng, drawn) -> {part: [records]}, each part written to
resources/sandbox/data/<subsystem>-<part>.json. `rng` is the module's own generator: whatever it
draws, the other modules' files stay as they were. `drawn` holds what came before it: "today",
"specs" and "cities" (the shipped catalogue and regions), "cars" and "salespeople" (the demo
dealer's), "market" (the listings of others) and, by subsystem name, the parts of the modules
before it. A module reads these to make records that agree with them, and changes none of them.
"""
