# The tests. They call make themselves for every image that they boot.
